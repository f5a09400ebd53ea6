#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Tells a control when its window gains or loses activation to another window
// of this program. Switching to another application, or opening a popup or a
// tool tip of our own, is not a change of activation here.
class WindowActivationWatcher : public QObject {
    Q_OBJECT
public:
    explicit WindowActivationWatcher(QWidget* owner);

Q_SIGNALS:
    void Activated();
    void Deactivated();

private:
    void focusWindowChanged(QWindow* focused);

    QWidget* owner_;
    // The last of our own windows that held the focus; coming back to it from
    // another application is no change.
    QPointer<QWindow> lastFocused_;
    bool everFocused_ = false;
};
