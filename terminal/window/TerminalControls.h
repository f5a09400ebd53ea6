#pragma once

#include <QObject>

struct WindowContext;

// The port-2 choice between terminal and list view (Option1), "В конец"
// (Check6), the font-size lists Combo3 and Combo6 and "2 терминал" (Both_term).
class TerminalControls : public QObject {
    Q_OBJECT
public:
    explicit TerminalControls(WindowContext& ctx, QObject* parent = nullptr);

private:
    void Option1_Click(int index);
    void Check6_Click();
    void Combo3_Click();
    void Combo6_Click();
    void Both_term_Click();

    WindowContext& ctx_;
};
