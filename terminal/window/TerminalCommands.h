#pragma once

#include <QObject>

class ButSam;
class PacketListView;
class QWidget;
class TerminalView;

// The "ДАННЫЕ:" buttons of both ports: "Очистить" (Command2, ButSam3),
// "Сохранить" (Command4, ButSam4) and "CLIPBOARD" (Command3, ButSam5).
class TerminalCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        ButSam* Command2; // "Очистить" of port 1
        ButSam* ButSam3;  // of port 2
        ButSam* Command4; // "Сохранить"
        ButSam* ButSam4;
        ButSam* Command3; // "CLIPBOARD"
        ButSam* ButSam5;
        TerminalView* txtTerminal;
        TerminalView* txtTerminal2;
        PacketListView* List1;
    };

    // Captures are saved in programFolder; a failed save is told over
    // dialogParent.
    TerminalCommands(const Controls& controls, QWidget& dialogParent, const QString& programFolder,
                     QObject* parent = nullptr);

private:
    void Command2_Click();
    void ButSam3_Click();
    void save(const TerminalView& terminal);
    static void copyToClipboard(const TerminalView& terminal);

    Controls c_;
    QWidget& dialogParent_;
    const QString& programFolder_;
};
