#include "analysis/Port2PacketEnd.h"

#include "analysis/ByteMatch.h"
#include "analysis/GraphTrace.h"
#include "analysis/PacketBytes.h"

namespace {
constexpr int graphCount = 3;
}

void Port2PacketEnd::run(ReceivedPacket packet) {
    const Port2ToolSettings tools = host_.toolSettings();
    const QString& text1 = packet.Text1;
    const bool bad = packet.verdict == FrameVerdict::Bad;
    counters_.countPacket(text1);
    host_.showPacketCounts(counters_.caption());
    if (bad)
        counters_.countBadPacket();
    if (packet.verdict)
        host_.showBadPackets(counters_.badPacketsCaption());
    const bool toolsSeeIt = !bad || !tools.toolsSeeGoodPacketsOnly;

    if (toolsSeeIt) {
        fillGraphValues(packet.PacketHex2, tools);
        if (tools.virtualBoardsOn)
            host_.refreshVirtualBoards(packet.PacketHex2);
        // A packet without packet text (the ASCII view) brought no values; the
        // fields still hold an earlier packet's bytes, which must not be drawn
        // again.
        if (tools.miniGraphsOn && !packet.PacketHex2.isEmpty())
            drawGraphs(tools);
    }

    // The hex text is done with: in a flood it can be megabytes.
    packet.PacketHex2 = QString();
    host_.appendPacketListItem(text1);
    if (bad)
        host_.markLastPacketItemBad();

    if (toolsSeeIt) {
        if (tools.hexOptionSelected2)
            matchBytes(text1, tools);
        // Everything above only changes texts and models; repaints wait for
        // the event loop, so the reply leaves right at the packet end.
        reply(text1, tools);
    }

    host_.setRxIdle();
    host_.stopPacketTimer();
    if (tools.asciiView2)
        host_.appendPacketListItem(QString());
    else
        host_.endTerminalLine();
}

void Port2PacketEnd::fillGraphValues(const QString& packetHex2, const Port2ToolSettings& tools) {
    for (int graph = 0; graph < graphCount; ++graph) {
        if (const auto byte = packetByteAt(packetHex2, tools.graphPositions.at(graph)))
            host_.setGraphValueText(graph, *byte);
    }
}

void Port2PacketEnd::drawGraphs(const Port2ToolSettings& tools) {
    for (int graph = 0; graph < graphCount; ++graph) {
        if (!tools.graphsOn.at(graph))
            continue;
        if (const auto value = graphValueOf(host_.graphValueText(graph)))
            host_.drawGraphValue(graph, *value);
    }
}

void Port2PacketEnd::matchBytes(const QString& text1, const Port2ToolSettings& tools) {
    if (!tools.byteMatchOn)
        return;
    const int matches = countByteMatches(text1, tools.byteMatchPattern);
    for (int i = 0; i < matches; ++i)
        host_.byteMatched();
}

void Port2PacketEnd::reply(const QString& text1, const Port2ToolSettings& tools) {
    if (!tools.replyOn || tools.replyTrigger.isEmpty() || tools.replyBytes.isEmpty())
        return;
    if (!replyTriggerMatches(text1, tools.replyTrigger))
        return;
    host_.replied(Get_COM3(host_.port2(), host_.errorLog(), tools.replyBytes,
                           tools.hexOptionSelected2, tools.replyCheck));
}
