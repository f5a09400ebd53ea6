#pragma once

#include "codecs/FrameCheck.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A packet received on port 2.
struct ReceivedPacket {
    // The hex byte text of the packet's first bytes, those the tools read,
    // each byte followed by a blank. Built in the HEX view only.
    QString PacketHex2;
    // The whole packet, in the HEX view only. The tools read it as its hex
    // byte text without the last blank (packetText()), made only for what
    // they look at: in a flood a packet can be megabytes, and its text six
    // bytes for each of them.
    QByteArray bytes;
    // The packet's check, when the port checks its packets.
    std::optional<FrameVerdict> verdict = std::nullopt;
};
