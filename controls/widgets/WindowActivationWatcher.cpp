/*
 * Compares the application's focus window with the owner's top-level window and emits Activated or
 * Deactivated only when focus crosses between them.
 */
#include "controls/widgets/WindowActivationWatcher.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

WindowActivationWatcher::WindowActivationWatcher(QWidget* owner) : QObject(owner), owner_(owner) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &WindowActivationWatcher::focusWindowChanged);
}

void WindowActivationWatcher::focusWindowChanged(QWindow* focused) {
    if (!focused)
        return; // another application took the focus
    const Qt::WindowType type = focused->type();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return;
    QWindow* mine = owner_->window()->windowHandle();
    if (!mine)
        return;
    // Example: when focus moves from our window to another of ours, Deactivated is emitted, and on
    // the way back Activated is emitted. Leaving for another application gives a null window and
    // is ignored. A first focus that lands elsewhere emits Deactivated once.
    const bool wasMine = everFocused_ && lastFocused_ == mine;
    const bool firstFocus = !everFocused_;
    lastFocused_ = focused;
    everFocused_ = true;
    if (focused == mine) {
        if (!wasMine)
            Q_EMIT Activated();
    } else if (wasMine || firstFocus) {
        Q_EMIT Deactivated();
    }
}
