#pragma once

#include "settings/StepTable.h"
#include "terminal/PortViews.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class SerialPort;
class SettingsFile;

// The HEX / ASCII choice of each port (params, params2) and the port-1 mode
// badge pct_outs, which Timer5 hides 3 s after it was first shown.
class DisplayModeChoice : public QObject {
    Q_OBJECT
public:
    static constexpr int kBadgeShownMs = 3000;

    struct Controls {
        std::array<QRadioButton*, 2> params;  // "HEX", "ASCII" of port 1
        std::array<QRadioButton*, 2> params2; // of port 2
        QCheckBox* Check1;                    // "+CHR(13)" of port 1, ASCII only
        QCheckBox* Check2;                    // of port 2
        QLabel* Label9;                       // the badge's caption
        QFrame* pct_outs;                     // the badge
    };

    DisplayModeChoice(const Controls& controls, SerialPort& MSComm1, const SettingsFile& settings,
                      QObject* parent = nullptr);

    // Which view each port shows; every change is pushed by viewChanged.
    const PortViews& views() const { return views_; }
    // The views the options show now, ASCII where none is chosen, pushed to
    // those that follow them.
    void showViewsOfOptions();

    // Closes port 1, pauses and opens it again: the connection area's reconnect.
    void setReconnectPort1(std::function<void()> reconnect);

    // Shows the badge; a running Timer5 keeps its 3 s.
    void showBadge();
    const QTimer& timer5() const { return Timer5; }

    // Both ports' stored choice, then what the choice shows.
    void addRestoreSteps(RestoreTable& table);

Q_SIGNALS:
    // Port 1 or 2 shows ASCII (true) or HEX from now on.
    void viewChanged(int port, bool ascii);

private:
    void params_Click(int index);
    void params2_Click(int index);
    void Timer5_Timer();

    Controls c_;
    PortViews views_;
    SerialPort& MSComm1_;
    const SettingsFile& settings_;
    QTimer Timer5;
    std::function<void()> reconnectPort1_;
};
