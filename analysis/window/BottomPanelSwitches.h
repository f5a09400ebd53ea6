#pragma once

#include <QObject>

struct WindowContext;

// "Виртуальные табло" (Check16) and "Мини Графики" (Check12): each shows its
// panel across the bottom of the window, at most one at a time, and lays the
// window out again. Both react to every change of their box, so that clearing
// one from the other's handler hides its panel too.
class BottomPanelSwitches : public QObject {
    Q_OBJECT
public:
    explicit BottomPanelSwitches(WindowContext& ctx, QObject* parent = nullptr);

    void Check16_Click();
    void Check12_Click();

private:
    WindowContext& ctx_;
};
