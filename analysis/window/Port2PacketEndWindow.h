#pragma once

#include "analysis/Port2PacketEnd.h"

#include <functional>

struct WindowContext;
class MiniGraphPanel;
class VirtualBoardPanel;
class VirtualBoardRows;

// The packet end of port 2 on the window's real controls: the counter label,
// the list view, the tool rows, the bottom panels, the Rx indicator and the
// terminal.
class Port2PacketEndWindow final : public Port2PacketEndHost {
public:
    struct Panels {
        MiniGraphPanel* graphs = nullptr;
        VirtualBoardPanel* boards = nullptr;
        VirtualBoardRows* boardRows = nullptr;
    };

    // soundAction plays the byte-match signal; stopTimer switches the packet
    // timer off.
    Port2PacketEndWindow(WindowContext& ctx, const Panels& panels,
                         std::function<void()> soundAction, std::function<void()> stopTimer);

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
    WindowContext& ctx_;
    Panels panels_;
    std::function<void()> soundAction_;
    std::function<void()> stopTimer_;
};
