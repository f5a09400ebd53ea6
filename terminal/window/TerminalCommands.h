#pragma once

#include <QObject>

struct WindowContext;
class TerminalView;

// The "ДАННЫЕ:" buttons of both ports: "Очистить" (Command2, ButSam3),
// "Сохранить" (Command4, ButSam4) and "CLIPBOARD" (Command3, ButSam5).
class TerminalCommands : public QObject {
    Q_OBJECT
public:
    explicit TerminalCommands(WindowContext& ctx, QObject* parent = nullptr);

private:
    void Command2_Click();
    void ButSam3_Click();
    void save(const TerminalView& terminal);
    static void copyToClipboard(const TerminalView& terminal);

    WindowContext& ctx_;
};
