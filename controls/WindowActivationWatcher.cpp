/*
 * Parented to the owner widget, the watcher follows the application's focus window and emits
 * Activated when the owner's top-level window takes focus and Deactivated when another window of
 * this application does; popups and tool tips are ignored.
 */
#include "controls/WindowActivationWatcher.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

WindowActivationWatcher::WindowActivationWatcher(QWidget* owner) : QObject(owner), m_owner(owner) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &WindowActivationWatcher::focusWindowChanged);
}

void WindowActivationWatcher::focusWindowChanged(QWindow* focused) {
    if (!focused)
        return; // another application took the focus
    const Qt::WindowType type = focused->type();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return;
    const QWindow* mine = m_owner->window()->windowHandle();
    if (!mine)
        return;
    if (focused == mine)
        Q_EMIT Activated();
    else
        Q_EMIT Deactivated();
}
