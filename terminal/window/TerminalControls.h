#pragma once

#include "settings/StepTable.h"
#include "terminal/TerminalOptions.h"

#include <QObject>

#include <array>
#include <functional>

class Com_bo;
class PacketListView;
class QCheckBox;
class QRadioButton;
class QWidget;
class SettingsFile;
class TerminalOptionsSection;
class TerminalView;

// The port-2 choice between terminal and list view (Option1), "В конец"
// (Check6), the font-size lists Combo3 and Combo6 and "2 терминал" (Both_term);
// and each terminal's options: pause on scroll, the lines kept, time stamps,
// what was sent and the monitor of the line.
class TerminalControls : public QObject {
    Q_OBJECT
public:
    struct Controls {
        std::array<QRadioButton*, 2> Option1; // "Text Box", "List Box"
        QCheckBox* Check6;                    // "В конец"
        Com_bo* Combo3;                       // font size of port 1
        Com_bo* Combo6;                       // font size of port 2
        QCheckBox* Both_term;                 // "2 терминал"
        QWidget* Picture8;                    // the port-2 area
        TerminalView* txtTerminal;
        TerminalView* txtTerminal2;
        PacketListView* List1;
    };

    // layOutAgain shares the window's width between the port areas shown.
    TerminalControls(const Controls& controls, const SettingsFile& settings,
                     std::function<void()> layOutAgain, QObject* parent = nullptr);

    // The font sizes, the port-2 view, "В конец" and the terminals' options.
    void addRestoreSteps(RestoreTable& table);

    // A port's terminal options (port 1 or 2) as they are in force.
    TerminalOptions options(int port) const;
    // The user's choice: in force at once and written to config.ini.
    void applyOptions(int port, const TerminalOptions& options);
    // The port's options into the port dialog's section, and back from it.
    void loadSection(int port, TerminalOptionsSection& section) const;
    void applySection(int port, const TerminalOptionsSection& section);
    void addSaveSteps(SaveTable& table);

Q_SIGNALS:
    // A port's options were put in force (restored or chosen).
    void optionsInForce(int port, const TerminalOptions& options);
    // Port 1's terminal started or stopped showing port 2's bytes too.
    void monitorChanged(bool on);

private:
    void Option1_Click(int index);
    void Check6_Click();
    void Combo3_Click();
    void Combo6_Click();
    void Both_term_Click();

    TerminalView* terminal(int port) const;
    void setInForce(int port, const TerminalOptions& options);

    Controls c_;
    const SettingsFile& settings_;
    std::array<TerminalOptions, 2> options_{};
    std::function<void()> layOutAgain_;
};
