/*
 * Draws a one-pixel frame round an EntryBase. The frame is dark when enabled and light grey when
 * disabled, recomputed on each resize and enable change. Window activation switches both frame and
 * text between dark and grey.
 */
#include "controls/widgets/EntryField.h"

#include <QEvent>
#include <QPainter>

const QColor EntryField::ActiveFrame(98, 96, 97);
const QColor EntryField::InactiveFrame(192, 192, 192);

namespace {
constexpr int TextTop = 1;
}

EntryField::EntryField(QWidget* parent) : EntryBase(TextTop, parent) {}

void EntryField::EnCombo() {
    frameColor_ = isEnabled() ? ActiveFrame : InactiveFrame;
    update();
}

void EntryField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(frameColor_);
    // Pulling the far edges in by one keeps the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void EntryField::resizeEvent(QResizeEvent* event) {
    EntryBase::resizeEvent(event);
    EnCombo();
}

void EntryField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        EnCombo();
    EntryBase::changeEvent(event);
}

void EntryField::windowActivated() {
    // Dark even on a disabled field, until its enabled state is written again.
    frameColor_ = ActiveFrame;
    setTextColour(Qt::black);
    update();
}

void EntryField::windowDeactivated() {
    frameColor_ = InactiveFrame;
    setTextColour(InactiveFrame);
    update();
}
