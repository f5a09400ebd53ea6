#include "analysis/Port2PacketEnd.h"

#include "analysis/ByteMatch.h"
#include "analysis/GraphTrace.h"
#include "analysis/PacketBytes.h"
#include "codecs/HexCodec.h"

namespace {
constexpr int graphCount = 3;
}

void Port2PacketEnd::run(ReceivedPacket packet) {
    const Port2ToolSettings tools = host_.toolSettings();
    const QByteArray& bytes = packet.bytes;
    const bool bad = packet.verdict == FrameVerdict::Bad;
    counters_.countPacket(bytes.size());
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

    host_.appendPacketListItem(bytes);
    if (bad)
        host_.markLastPacketItemBad();

    if (toolsSeeIt) {
        if (tools.hexOptionSelected2)
            matchBytes(bytes, tools);
        // Everything above only changes texts and models; repaints wait for
        // the event loop, so the reply leaves right at the packet end.
        reply(bytes, tools);
    }

    host_.setRxIdle();
    host_.stopPacketTimer();
    if (tools.asciiView2)
        host_.appendPacketListItem(QByteArray());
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

void Port2PacketEnd::matchBytes(const QByteArray& bytes, const Port2ToolSettings& tools) {
    if (!tools.byteMatchOn)
        return;
    const int matches = countByteMatches(bytes, tools.byteMatchPattern);
    for (int i = 0; i < matches; ++i)
        host_.byteMatched();
}

void Port2PacketEnd::reply(const QByteArray& bytes, const Port2ToolSettings& tools) {
    if (!tools.replyOn || tools.replyTrigger.isEmpty() || tools.replyBytes.isEmpty())
        return;
    // The trigger is compared with as much of the packet's text as it is long.
    if (!replyTriggerMatches(packetTextStart(bytes, tools.replyTrigger.size()), tools.replyTrigger))
        return;
    host_.replied(Get_COM3(host_.port2(), host_.errorLog(), tools.replyBytes,
                           tools.hexOptionSelected2, tools.replyCheck));
}
