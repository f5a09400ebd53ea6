#pragma once

#include "settings/StepTable.h"

#include <QObject>
#include <QTimer>

class Com_bo;
class QCheckBox;
class QLabel;
class SendActions;
class SettingsFile;

// Cyclic sending on port 2: while Check3 is ticked, Timer3 runs the port-2
// send action at the interval chosen in Com_bo3 and counts the cycles.
class CyclicSend : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QCheckBox* Check3; // cycle switch
        Com_bo* Com_bo3;   // interval
        QLabel* lbl_counts;
    };

    CyclicSend(const Controls& controls, const SettingsFile& settings, SendActions& send);

    const QTimer& cycleTimer() const { return Timer3; }

    // The interval list and its stored entry.
    void addRestoreSteps(RestoreTable& table);

private:
    void Check3_Click();
    void Com_bo3_Click();
    void Timer3_Timer();

    Controls c_;
    const SettingsFile& settings_;
    SendActions& send_;
    QTimer Timer3;
};
