#pragma once

#include "analysis/Port2PacketEnd.h"
#include "analysis/window/Port2ToolWidgets.h"
#include "serial/PortPacketOptions.h"

#include <functional>

class PortReceiver;

// The packet end of port 2 on the window's real controls: the counter label,
// the list view, the tool rows and the bottom panels. The steps that end a
// packet (Rx indicator, packet timer, terminal line) are the receiver's.
class Port2PacketEndWindow final : public Port2PacketEndHost {
public:
    // soundAction plays the byte-match signal.
    Port2PacketEndWindow(const Port2ToolWidgets& controls, const Port2ToolPanels& panels,
                         PortReceiver& receiver2, SerialPort& MSComm2, const ErrorLog& log,
                         std::function<void()> soundAction);

    // Port 2's packet options, read with the tool settings of every packet.
    void setPacketOptions(const PortPacketOptions& options) { packetOptions_ = options; }
    // Port 2's terminal view, read with the tool settings of every packet.
    void setAsciiView2(bool ascii) { asciiView2_ = ascii; }

    Port2ToolSettings toolSettings() const override;
    void showPacketCounts(const QString& caption) override;
    QString graphValueText(int graph) const override;
    void setGraphValueText(int graph, const QString& text) override;
    void drawGraphValue(int graph, qint16 value) override;
    void refreshVirtualBoards(const QString& packetHex2) override;
    void appendPacketListItem(const QByteArray& packet) override;
    void markLastPacketItemBad() override;
    void showBadPackets(const QString& caption) override;
    void byteMatched() override;
    void replied(const ReplyOutcome& outcome) override;
    SerialPort& port2() override;
    const ErrorLog& errorLog() const override;
    void setRxIdle() override;
    void stopPacketTimer() override;
    void endTerminalLine() override;

private:
    Port2ToolWidgets c_;
    Port2ToolPanels panels_;
    PortReceiver& receiver2_;
    SerialPort& MSComm2_;
    const ErrorLog& log_;
    // ASCII until the HEX / ASCII choice says otherwise.
    bool asciiView2_ = true;
    std::function<void()> soundAction_;
    PortPacketOptions packetOptions_;
};
