#pragma once

#include <QObject>
#include <QTimer>

class SendActions;
struct MainControls;
class SettingsFile;

// Cyclic sending on port 2: while Check3 is ticked, Timer3 runs the port-2
// send action at the interval chosen in Com_bo3 and counts the cycles.
class CyclicSend : public QObject {
    Q_OBJECT
public:
    CyclicSend(MainControls& controls, const SettingsFile& settings, SendActions& send);

    const QTimer& cycleTimer() const { return Timer3; }

private:
    void Check3_Click();
    void Com_bo3_Click();
    void Timer3_Timer();

    MainControls& c_;
    const SettingsFile& settings_;
    SendActions& send_;
    QTimer Timer3;
};
