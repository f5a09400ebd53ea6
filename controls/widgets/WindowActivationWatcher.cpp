#include "controls/widgets/WindowActivationWatcher.h"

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
    QWindow* mine = m_owner->window()->windowHandle();
    if (!mine)
        return;
    const bool wasMine = m_everFocused && m_lastFocused == mine;
    const bool firstFocus = !m_everFocused;
    m_lastFocused = focused;
    m_everFocused = true;
    if (focused == mine) {
        if (!wasMine)
            Q_EMIT Activated();
    } else if (wasMine || firstFocus) {
        Q_EMIT Deactivated();
    }
}
