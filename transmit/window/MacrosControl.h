#pragma once

#include "settings/StepTable.h"

#include <QObject>
#include <QTimer>

#include <array>

class ButSam;
class ColorEntryField;
class EntryField;
class QLineEdit;
class SendActions;
class SettingsFile;

// The five macros: names with the grey "TEXT" placeholder, contents, and the
// send buttons that send a content on port 1 like the send line.
class MacrosControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kCount = 5;
    static constexpr int kInitialCheckInterval = 500;
    static constexpr int kRunningCheckInterval = 6000;

    struct Controls {
        std::array<ColorEntryField*, kCount> U_macros; // names
        std::array<ButSam*, kCount> s_macros;          // send buttons
        std::array<EntryField*, kCount> l_macros;      // contents
        QLineEdit* txt_input;                          // port 1's send buffer
    };

    MacrosControl(const Controls& controls, const SettingsFile& settings, SendActions& send);

    // The deferred start lengthens the placeholder check to its running interval.
    void setPlaceholderCheckInterval(int ms) { Timer2.setInterval(ms); }
    const QTimer& placeholderTimer() const { return Timer2; }

    // The macros' contents and names, and the check's running interval.
    void addRestoreSteps(RestoreTable& table);
    void addSaveSteps(SaveTable& table);

    void sendMacro(int i);

private:
    void nameClicked(int i);
    void armPlaceholderCheck();
    void Timer2_Timer();

    Controls c_;
    const SettingsFile& settings_;
    SendActions& send_;
    QTimer Timer2;
};
