#pragma once

#include "analysis/Port2PacketEnd.h"
#include "analysis/window/Port2ToolWidgets.h"

#include <functional>

class PortReceiver;

// The packet end of port 2 on the window's real controls: the counter label,
// the list view, the tool rows and the bottom panels. The packet and the steps
// that end it (Rx indicator, packet timer, terminal line) are the receiver's.
class Port2PacketEndWindow final : public Port2PacketEndHost {
public:
    // soundAction plays the byte-match signal.
    Port2PacketEndWindow(const Port2ToolWidgets& controls, const Port2ToolPanels& panels,
                         PortReceiver& receiver2, SerialPort& MSComm2, const ErrorLog& log,
                         const bool& asciiView2, std::function<void()> soundAction);

    QString packetHex2() const override;
    void clearPacketHex2() override;
    QString text1() const override;
    bool asciiView2() const override;
    bool hexOptionSelected2() const override;

    void showPacketCounts(const QString& caption) override;

    QString graphPositionText(int graph) const override;
    QString graphValueText(int graph) const override;
    void setGraphValueText(int graph, const QString& text) override;
    bool miniGraphsOn() const override;
    bool graphOn(int graph) const override;
    void drawGraphValue(int graph, qint16 value) override;

    bool virtualBoardsOn() const override;
    void refreshVirtualBoards(const QString& packetHex2) override;

    void appendPacketListItem(const QString& text) override;

    bool byteMatchOn() const override;
    QString byteMatchPattern() const override;
    void byteMatched() override;

    bool replyOn() const override;
    QString replyTrigger() const override;
    QString replyBytes() const override;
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
    const bool& asciiView2_;
    std::function<void()> soundAction_;
};
