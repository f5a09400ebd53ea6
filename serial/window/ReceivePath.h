#pragma once

#include "serial/window/PortReceiver.h"

#include <QObject>

struct WindowContext;
class Com_bo;
struct SettingKey;

// Received data of both ports on their terminals, the Rx and Tx indicators and
// the packet-time lists Com_bo1 (port 1) and Combo4 (port 2).
class ReceivePath : public QObject {
    Q_OBJECT
public:
    explicit ReceivePath(WindowContext& ctx, QObject* parent = nullptr);

    PortReceiver& port1() { return port1_; }
    PortReceiver& port2() { return port2_; }
    QTimer& tmrRxLED() { return port1_.packetTimer(); }
    QTimer& tmrRxLED2() { return port2_.packetTimer(); }
    QTimer& tmrTxLED() { return port1_.txTimer(); }
    QTimer& tmrTxLED2() { return port2_.txTimer(); }

private:
    void Com_bo1_Click();
    void Combo4_Click();
    void packetTimeChosen(Com_bo& list, PortReceiver& receiver, const SettingKey& key);

    WindowContext& ctx_;
    PortReceiver port1_;
    PortReceiver port2_;
};
