#pragma once

#include "analysis/AutoReply.h"
#include "analysis/PacketCounters.h"

#include <QString>

class ErrorLog;
class SerialPort;

// What the packet end of port 2 reads and drives in the window. Graphs are
// numbered 0..2 (Com_bo9..11, txtGraphValue1..3, Check13..15).
class Port2PacketEndHost {
public:
    virtual ~Port2PacketEndHost() = default;

    // The packet as the receive path collected it.
    virtual QString packetHex2() const = 0; // PacketHex2, with trailing blank
    virtual void clearPacketHex2() = 0;
    virtual QString text1() const = 0; // Text1, without trailing blank
    virtual bool asciiView2() const = 0;
    virtual bool hexOptionSelected2() const = 0; // params2(0)

    // Label4(7).
    virtual void showPacketCounts(const QString& caption) = 0;

    // Mini graphs: the row controls and the canvas.
    virtual QString graphPositionText(int graph) const = 0;
    virtual QString graphValueText(int graph) const = 0;
    virtual void setGraphValueText(int graph, const QString& text) = 0;
    virtual bool miniGraphsOn() const = 0; // Check12
    virtual bool graphOn(int graph) const = 0;
    virtual void drawGraphValue(int graph, qint16 value) = 0; // MiniGraphPanel::drawValue

    // Virtual boards.
    virtual bool virtualBoardsOn() const = 0;                         // Check16
    virtual void refreshVirtualBoards(const QString& packetHex2) = 0; // VirtualBoardPanel

    // List1; the host selects the last item when "В конец" is ticked.
    virtual void appendPacketListItem(const QString& text) = 0;

    // Byte-match row.
    virtual bool byteMatchOn() const = 0; // Check4
    virtual QString byteMatchPattern() const = 0;
    // One occurrence: play the sound (must not wait for it) and raise lbl_counts2.
    virtual void byteMatched() = 0;

    // Reply row.
    virtual bool replyOn() const = 0; // Check5
    virtual QString replyTrigger() const = 0;
    virtual QString replyBytes() const = 0;
    // After Get_COM3, whatever it sent: raise lbl_counts3.
    virtual void replied(const ReplyOutcome& outcome) = 0;
    virtual SerialPort& port2() = 0;
    virtual const ErrorLog& errorLog() const = 0;

    // Rx indicator back to idle, packet timer off.
    virtual void setRxIdle() = 0;
    virtual void stopPacketTimer() = 0;
    // HEX view: the terminal's text followed by CR LF.
    virtual void endTerminalLine() = 0;
};

// The end of one port-2 packet: counts it and runs the tools in their fixed
// order. Called from the packet timer's tick. Every step is independent: one
// that cannot work on this packet is skipped and the next still runs.
class Port2PacketEnd {
public:
    explicit Port2PacketEnd(Port2PacketEndHost& host) : host_(host) {}

    void run();

    PacketCounters& counters() { return counters_; }
    const PacketCounters& counters() const { return counters_; }

private:
    void fillGraphValues();
    void drawGraphs();
    void matchBytes();
    void reply();

    Port2PacketEndHost& host_;
    PacketCounters counters_;
};
