#pragma once

#include "settings/StepTable.h"
#include "terminal/window/PortReceiver.h"

#include <QObject>

class Com_bo;
class SettingsFile;
struct SettingKey;

// Received data of both ports on their terminals, the Rx and Tx indicators and
// the packet-time lists Com_bo1 (port 1) and Combo4 (port 2).
class ReceivePath : public QObject {
    Q_OBJECT
public:
    struct Controls {
        PortReceiver::Wiring port1;
        PortReceiver::Wiring port2;
        Com_bo* Com_bo1; // packet time of port 1
        Com_bo* Combo4;  // packet time of port 2
        IndicatorPictures pictures;
    };

    ReceivePath(const Controls& controls, const SettingsFile& settings, const ErrorLog& log,
                QObject* parent = nullptr);

    PortReceiver& port1() { return port1_; }
    PortReceiver& port2() { return port2_; }
    QTimer& tmrRxLED() { return port1_.packetTimer(); }
    QTimer& tmrRxLED2() { return port2_.packetTimer(); }
    QTimer& tmrTxLED() { return port1_.txTimer(); }
    QTimer& tmrTxLED2() { return port2_.txTimer(); }

    // The packet-time lists and their stored entries.
    void addRestoreSteps(RestoreTable& table);

private:
    void packetTimeChosen(Com_bo& list, PortReceiver& receiver, const SettingKey& key);

    const SettingsFile& settings_;
    Com_bo* Com_bo1_;
    Com_bo* Combo4_;
    PortReceiver port1_;
    PortReceiver port2_;
};
