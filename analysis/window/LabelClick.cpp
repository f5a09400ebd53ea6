/*
 * Turns a press and release on a label into a click with an event filter that is parented to the
 * label, so it is deleted with it. A click needs a left press and then a left release inside the
 * label's rect. Releasing outside the rect, or after a press of another button, drops it.
 */
#include "analysis/window/LabelClick.h"

#include <QLabel>
#include <QMouseEvent>

LabelClick::LabelClick(QLabel& label, std::function<void()> action)
    : QObject(&label), label_(label), action_(std::move(action)) {
    label_.installEventFilter(this);
}

bool LabelClick::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &label_)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                           label_.rect().contains(mouse->position().toPoint());
        pressed_ = false;
        if (click)
            action_();
    }
    return false;
}
