#include "terminal/widgets/PacketListView.h"

#include "codecs/HexCodec.h"
#include "terminal/widgets/ScrollBarStyle.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// A packet's text has three characters a byte, less the last blank.
qsizetype packetChars(qsizetype bytes) {
    return bytes > 0 ? 3 * bytes - 1 : 0;
}

// Kept as bytes, a packet takes a sixth of its text's memory; a packet of a
// flood can be megabytes. Its text is made for what is asked: the shown start
// for painting and measuring, all of it only through PacketListView.
class PacketItem : public QListWidgetItem {
public:
    static constexpr int kType = QListWidgetItem::UserType + 1;

    explicit PacketItem(const QByteArray& packet)
        : QListWidgetItem(nullptr, kType), bytes_(packet) {}

    QVariant data(int role) const override {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return packetTextStart(bytes_, PacketListView::kShownChars);
        return QListWidgetItem::data(role);
    }

    const QByteArray& bytes() const { return bytes_; }
    qsizetype chars() const { return packetChars(bytes_.size()); }

private:
    QByteArray bytes_;
};

qsizetype itemChars(const QListWidgetItem& item) {
    if (item.type() == PacketItem::kType)
        return static_cast<const PacketItem&>(item).chars();
    return item.text().size();
}

// A row shows one line of its packet; laying out the rest of a packet of
// hundreds of kilobytes for every paint would stall the window. The item keeps
// the whole text for copying and reading.
class PacketRowDelegate : public QStyledItemDelegate {
public:
    static constexpr qsizetype kShownChars = PacketListView::kShownChars;
    using QStyledItemDelegate::QStyledItemDelegate;

    // The list measures its newest item after every packet end, which lays
    // out and shapes up to kShownChars characters. In a font whose hex digits
    // and blank are all as wide, the size of hex byte text depends on its
    // length alone, and is measured once per length.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        const qsizetype shown = std::min<qsizetype>(text.size(), kShownChars);
        if (!isHexText(QStringView(text).first(shown)) || !sameHexAdvances(option.font))
            return QStyledItemDelegate::sizeHint(option, index);
        const auto known = hexSizes_.constFind(shown);
        if (known != hexSizes_.cend())
            return *known;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        hexSizes_.insert(shown, size);
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.size() > kShownChars)
            option->text.truncate(kShownChars);
    }

private:
    static bool isHexText(QStringView text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) {
            return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
        });
    }

    // Whether the font draws every character of hex byte text equally wide.
    // A new font forgets the sizes measured in the old one.
    bool sameHexAdvances(const QFont& font) const {
        if (!hexFontChecked_ || font != hexFont_) {
            hexFont_ = font;
            hexFontChecked_ = true;
            hexSizes_.clear();
            const QFontMetricsF metrics(font);
            const qreal blank = metrics.horizontalAdvance(u' ');
            const QString digits = QStringLiteral("0123456789ABCDEF");
            hexSameAdvances_ = std::all_of(digits.begin(), digits.end(), [&](QChar c) {
                return metrics.horizontalAdvance(c) == blank;
            });
        }
        return hexSameAdvances_;
    }

    mutable QFont hexFont_;
    mutable bool hexFontChecked_ = false;
    mutable bool hexSameAdvances_ = false;
    mutable QHash<qsizetype, QSize> hexSizes_;
};

} // namespace

PacketListView::PacketListView(QWidget* parent) : QListWidget(parent) {
    // Every item is one line of the same font: the view need not measure each one.
    setUniformItemSizes(true);
    setItemDelegate(new PacketRowDelegate(this));
    verticalScrollBar()->setStyle(ScrollBarStyle::instance());
    horizontalScrollBar()->setStyle(ScrollBarStyle::instance());
    QFont listFont(QStringLiteral("Courier New"), 12);
    listFont.setStyleHint(QFont::TypeWriter);
    setFont(listFont);
}

void PacketListView::makeRoomFor(qsizetype chars) {
    while (count() > 0 && (count() >= kMaxItems || heldChars_ + chars > kMaxChars)) {
        QListWidgetItem* oldest = takeItem(0);
        heldChars_ -= itemChars(*oldest);
        delete oldest;
    }
}

void PacketListView::addPacketItem(const QByteArray& packet) {
    auto* item = new PacketItem(packet);
    makeRoomFor(item->chars());
    // Whatever was already waiting to be laid out (dropped rows, a new font)
    // is laid out and repainted in full first.
    executeDelayedItemsLayout();
    addItem(item);
    heldChars_ += item->chars();
    layOutAppendedRow();
    if (keepNewestVisible_) {
        setCurrentRow(count() - 1);
        scrollToBottom();
    }
}

QString PacketListView::packetText(int row) const {
    const QListWidgetItem* shown = item(row);
    if (!shown)
        return {};
    if (shown->type() == PacketItem::kType)
        return ::packetText(static_cast<const PacketItem*>(shown)->bytes());
    return shown->text();
}

void PacketListView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy && currentRow() >= 0) {
        QGuiApplication::clipboard()->setText(packetText(currentRow()));
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void PacketListView::markLastItem(const QString& toolTip) {
    if (QListWidgetItem* last = item(count() - 1)) {
        last->setForeground(QColor(220, 0, 0));
        last->setToolTip(toolTip);
    }
}

void PacketListView::layOutAppendedRow() {
    // A row added at the end moves no other row, yet laying the items out
    // again repaints the whole viewport: lay them out with the viewport's
    // updates held back and repaint the new row alone. Scrolling to it moves
    // the pixels already shown. (setUpdatesEnabled would repaint it all.)
    QWidget* rows = viewport();
    const bool held = rows->testAttribute(Qt::WA_UpdatesDisabled);
    rows->setAttribute(Qt::WA_UpdatesDisabled, true);
    executeDelayedItemsLayout();
    rows->setAttribute(Qt::WA_UpdatesDisabled, held);
    rows->update(visualItemRect(item(count() - 1)));
}

void PacketListView::clear() {
    QListWidget::clear();
    heldChars_ = 0;
}

void PacketListView::setFontPointSize(int points) {
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}
