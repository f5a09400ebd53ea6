#include "controls/widgets/ComboPopup.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int VisibleRows = 8;
}

ComboPopup::ComboPopup(QWidget* owner) : QFrame(owner, Qt::Popup), m_list(new QListWidget(this)) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // A press outside only closes the list; it must not reopen it on the owner.
    setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::entered, m_list,
            [this](const QModelIndex& index) { m_list->setCurrentIndex(index); });
    connect(m_list, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT Picked(index.row()); });
}

void ComboPopup::setKeyHandler(std::function<void(QKeyEvent*)> handler) {
    m_keyHandler = std::move(handler);
}

void ComboPopup::setItems(const QStringList& items, const QFont& font) {
    m_list->setFont(font);
    m_list->clear();
    m_list->addItems(items);
}

void ComboPopup::setCurrentRow(int row) {
    m_list->setCurrentRow(row);
    if (row < 0)
        m_list->clearSelection();
}

int ComboPopup::currentRow() const {
    return m_list->currentRow();
}

void ComboPopup::openBelow(QWidget* anchor) {
    const int rowHeight = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0)
                                                        : m_list->fontMetrics().height() + 2;
    const int rows = qBound(1, int(m_list->count()), VisibleRows);
    resize(anchor->width(), rows * rowHeight + 4);
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    m_list->setFocus();
    if (m_list->currentItem())
        m_list->scrollToItem(m_list->currentItem());
}

bool ComboPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress && m_keyHandler) {
        m_keyHandler(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ComboPopup::keyPressEvent(QKeyEvent* event) {
    if (m_keyHandler)
        m_keyHandler(event);
}
