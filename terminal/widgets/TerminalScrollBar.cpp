#include "terminal/widgets/TerminalScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

TerminalScrollBar::TerminalScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

TerminalScrollBar::Look TerminalScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return Look{
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

// A range change is mostly followed at once by a value change that puts the
// handle back at the end, so the look is compared once both are done.
void TerminalScrollBar::sliderChange(SliderChange change) {
    if (change != SliderRangeChange && change != SliderValueChange) {
        QScrollBar::sliderChange(change);
        return;
    }
    if (batches_ > 0) {
        changedInBatch_ = true;
        return;
    }
    if (lookCheckPending_)
        return;
    lookCheckPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            lookCheckPending_ = false;
            checkLook();
        },
        Qt::QueuedConnection);
}

void TerminalScrollBar::checkLook() {
    if (!painted_ || look() != shown_)
        update();
}

void TerminalScrollBar::endBatch() {
    if (--batches_ > 0 || !changedInBatch_)
        return;
    changedInBatch_ = false;
    checkLook();
}

void TerminalScrollBar::paintEvent(QPaintEvent* event) {
    shown_ = look();
    painted_ = true;
    ++paints_;
    QScrollBar::paintEvent(event);
}
