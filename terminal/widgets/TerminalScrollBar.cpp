#include "terminal/widgets/TerminalScrollBar.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>

TerminalScrollBar::TerminalScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

// Between paints a stream changes only the range and the value; making the
// style's option in full (palette, font, window state) for every frame's check
// costs more than the check.
TerminalScrollBar::Look TerminalScrollBar::look() const {
    if (!optionMade_) {
        initStyleOption(&option_);
        optionMade_ = true;
    } else {
        option_.minimum = minimum();
        option_.maximum = maximum();
        option_.sliderPosition = sliderPosition();
        option_.sliderValue = value();
        option_.singleStep = singleStep();
        option_.pageStep = pageStep();
    }
    return Look{
        style()->subControlRect(QStyle::CC_ScrollBar, &option_, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

bool TerminalScrollBar::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::EnabledChange:
        optionMade_ = false;
        break;
    default:
        break;
    }
    return QScrollBar::event(event);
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
    optionMade_ = false;
    shown_ = look();
    painted_ = true;
    ++paints_;
    QScrollBar::paintEvent(event);
}
