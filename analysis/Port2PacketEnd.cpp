#include "analysis/Port2PacketEnd.h"

#include "analysis/ByteMatch.h"
#include "analysis/GraphTrace.h"
#include "analysis/PacketBytes.h"

namespace {
constexpr int graphCount = 3;
}

void Port2PacketEnd::run() {
    counters_.countPacket(host_.text1());
    host_.showPacketCounts(counters_.caption());

    fillGraphValues();
    if (host_.virtualBoardsOn())
        host_.refreshVirtualBoards(host_.packetHex2());
    // A packet without packet text (the ASCII view) brought no values; the
    // fields still hold an earlier packet's bytes, which must not be drawn again.
    if (host_.miniGraphsOn() && !host_.packetHex2().isEmpty())
        drawGraphs();

    host_.clearPacketHex2();
    host_.appendPacketListItem(host_.text1());

    if (host_.hexOptionSelected2())
        matchBytes();
    // Everything above only changes texts and models; repaints wait for the
    // event loop, so the reply leaves right at the packet end.
    reply();

    host_.setRxIdle();
    host_.stopPacketTimer();
    if (host_.asciiView2())
        host_.appendPacketListItem(QString());
    else
        host_.endTerminalLine();
}

void Port2PacketEnd::fillGraphValues() {
    const QString packet = host_.packetHex2();
    for (int graph = 0; graph < graphCount; ++graph) {
        if (const auto byte = packetByteAt(packet, host_.graphPositionText(graph)))
            host_.setGraphValueText(graph, *byte);
    }
}

void Port2PacketEnd::drawGraphs() {
    for (int graph = 0; graph < graphCount; ++graph) {
        if (!host_.graphOn(graph))
            continue;
        if (const auto value = graphValueOf(host_.graphValueText(graph)))
            host_.drawGraphValue(graph, *value);
    }
}

void Port2PacketEnd::matchBytes() {
    if (!host_.byteMatchOn())
        return;
    const int matches = countByteMatches(host_.text1(), host_.byteMatchPattern());
    for (int i = 0; i < matches; ++i)
        host_.byteMatched();
}

void Port2PacketEnd::reply() {
    if (!host_.replyOn())
        return;
    const QString trigger = host_.replyTrigger();
    const QString replyBytes = host_.replyBytes();
    if (trigger.isEmpty() || replyBytes.isEmpty())
        return;
    if (!replyTriggerMatches(host_.text1(), trigger))
        return;
    host_.replied(
        Get_COM3(host_.port2(), host_.errorLog(), replyBytes, host_.hexOptionSelected2()));
}
