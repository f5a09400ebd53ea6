/*
 * Shows a drop-down's items in a bordered Qt::Popup frame under its owner. The owner fills it with
 * setItems and setCurrentRow, then calls openBelow. A click emits Picked with the row, and each
 * key press, on the list or on the frame, goes to the key handler.
 */
#include "controls/widgets/ComboPopup.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int VisibleRows = 8;
}

ComboPopup::ComboPopup(QWidget* owner) : QFrame(owner, Qt::Popup), list_(new QListWidget(this)) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // A press outside only closes the list; it must not reopen it on the owner.
    setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMouseTracking(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->installEventFilter(this);
    // With mouse tracking on, entered fires on hover, so the current row follows the pointer
    // before any click.
    connect(list_, &QListWidget::entered, list_,
            [this](const QModelIndex& index) { list_->setCurrentIndex(index); });
    connect(list_, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT Picked(index.row()); });
}

void ComboPopup::setKeyHandler(std::function<void(QKeyEvent*)> handler) {
    keyHandler_ = std::move(handler);
}

void ComboPopup::setItems(const QStringList& items, const QFont& font) {
    list_->setFont(font);
    list_->clear();
    list_->addItems(items);
}

// A negative row leaves no current row, and clearing the selection also removes any highlight left
// over from before.
void ComboPopup::setCurrentRow(int row) {
    list_->setCurrentRow(row);
    if (row < 0)
        list_->clearSelection();
}

int ComboPopup::currentRow() const {
    return list_->currentRow();
}

void ComboPopup::openBelow(QWidget* anchor) {
    // The row height comes from the first row's hint, or the font height plus 2 when that hint is
    // not positive. rows is clamped to 1..8, so 20 items at 16 pixels give 8*16+4 = 132. The 4
    // covers the one-pixel frame and margin at the top and the bottom.
    const int rowHeight =
        list_->sizeHintForRow(0) > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height() + 2;
    const int rows = qBound(1, int(list_->count()), VisibleRows);
    resize(anchor->width(), rows * rowHeight + 4);
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    list_->setFocus();
    if (list_->currentItem())
        list_->scrollToItem(list_->currentItem());
}

// The key goes to the handler and is then consumed, so the list's own keyboard navigation never
// moves the row. With no handler set, the list handles keys as usual.
bool ComboPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress && keyHandler_) {
        keyHandler_(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ComboPopup::keyPressEvent(QKeyEvent* event) {
    if (keyHandler_)
        keyHandler_(event);
}
