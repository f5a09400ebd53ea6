#pragma once

#include "terminal/TerminalOptions.h"

#include <QObject>

#include <array>

class PortReceiver;
class SerialPort;
class TerminalView;

// What the terminals show beside the received bytes: each port's writes, when
// its terminal shows what was sent, and port 2's received bytes on port 1's
// terminal, when port 1 monitors the line. The bytes come from the ports'
// own traces of what they read and write, so every sender is shown, and the
// packet tools never see them.
class TerminalTrace : public QObject {
    Q_OBJECT
public:
    struct Port {
        SerialPort& port;
        TerminalView& terminal;
    };

    // Port 2's receiver ends port 2's runs on port 1's HEX view at its packet
    // ends; while the line is monitored neither receiver batches its reads.
    TerminalTrace(const Port& port1, const Port& port2, PortReceiver& receiver1,
                  PortReceiver& receiver2, QObject* parent = nullptr);

    void setOptions(int port, const TerminalOptions& options);
    // Each port's terminal view, as the HEX / ASCII choice sets it.
    void setAsciiView(int port, bool ascii);

private:
    // The writes one handler makes (a send line written byte by byte) are one
    // line, stamped with the first write's time.
    struct SentBurst {
        QByteArray bytes;
        qint64 stampUs = 0;
    };

    void collectSent(int port, const QByteArray& bytes);
    void showSent(int port);
    void showPort2Received(const QByteArray& bytes);
    void endPort2Run();

    std::array<Port, 2> ports_;
    std::array<PortReceiver*, 2> receivers_;
    std::array<TerminalOptions, 2> options_{};
    // ASCII until the HEX / ASCII choice says otherwise.
    std::array<bool, 2> asciiView_{true, true};
    std::array<SentBurst, 2> sent_{};
};
