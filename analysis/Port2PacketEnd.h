#pragma once

#include "analysis/AutoReply.h"
#include "analysis/PacketCounters.h"
#include "terminal/ReceivedPacket.h"

#include <QString>

#include <array>

class ErrorLog;
class SerialPort;

// The tool settings as they stand when a packet ends, read once per packet.
// Graphs are numbered 0..2 (Com_bo9..11, Check13..15).
struct Port2ToolSettings {
    bool asciiView2 = false;
    bool hexOptionSelected2 = false;       // params2(0)
    std::array<QString, 3> graphPositions; // texts of the byte-position lists
    bool miniGraphsOn = false;             // Check12
    std::array<bool, 3> graphsOn{};
    bool virtualBoardsOn = false; // Check16
    bool byteMatchOn = false;     // Check4
    QString byteMatchPattern;
    bool replyOn = false; // Check5
    QString replyTrigger;
    QString replyBytes;
    // Port 2's check on what it sends, the reply included.
    AddedCheck replyCheck;
    // Packets whose check failed reach no tool: neither the graphs, the
    // boards, the byte match nor the reply.
    bool toolsSeeGoodPacketsOnly = false;
};

// What the packet end of port 2 reads and drives in the window.
class Port2PacketEndHost {
public:
    virtual ~Port2PacketEndHost() = default;

    virtual Port2ToolSettings toolSettings() const = 0;

    // Label4(7).
    virtual void showPacketCounts(const QString& caption) = 0;

    // Mini graphs: the value fields (txtGraphValue1..3) and the canvas.
    virtual QString graphValueText(int graph) const = 0;
    virtual void setGraphValueText(int graph, const QString& text) = 0;
    virtual void drawGraphValue(int graph, qint16 value) = 0; // MiniGraphPanel::drawValue

    // Virtual boards.
    virtual void refreshVirtualBoards(const QString& packetHex2) = 0; // VirtualBoardPanel

    // List1, one item per packet, shown as its hex byte text; the host selects
    // the last item when "В конец" is ticked.
    virtual void appendPacketListItem(const QByteArray& packet) = 0;
    // The item just appended is a packet whose check failed.
    virtual void markLastPacketItemBad() {}
    // The counter of packets whose check failed, beside the packet counter.
    virtual void showBadPackets(const QString& caption) { Q_UNUSED(caption); }

    // Byte match: one occurrence plays the sound (must not wait for it) and
    // raises lbl_counts2.
    virtual void byteMatched() = 0;

    // After Get_COM3, whatever it sent: raise lbl_counts3.
    virtual void replied(const ReplyOutcome& outcome) = 0;
    virtual SerialPort& port2() = 0;
    virtual const ErrorLog& errorLog() const = 0;

    // The receiver's end of a packet: Rx indicator back to idle, packet timer
    // off, and in the HEX view the terminal's line ended.
    virtual void setRxIdle() = 0;
    virtual void stopPacketTimer() = 0;
    virtual void endTerminalLine() = 0;
};

// The end of one port-2 packet: counts it and runs the tools in their fixed
// order. Called from the packet timer's tick with the packet the receiver
// collected. Every step is independent: one that cannot work on this packet
// is skipped and the next still runs.
class Port2PacketEnd {
public:
    explicit Port2PacketEnd(Port2PacketEndHost& host) : host_(host) {}

    void run(ReceivedPacket packet);

    PacketCounters& counters() { return counters_; }
    const PacketCounters& counters() const { return counters_; }

private:
    void fillGraphValues(const QString& packetHex2, const Port2ToolSettings& tools);
    void drawGraphs(const Port2ToolSettings& tools);
    void matchBytes(const QByteArray& bytes, const Port2ToolSettings& tools);
    void reply(const QByteArray& bytes, const Port2ToolSettings& tools);

    Port2PacketEndHost& host_;
    PacketCounters counters_;
};
