#pragma once

#include "codecs/FrameCheck.h"

#include <QString>

#include <optional>

// A packet received on port 2, as hex byte text.
struct ReceivedPacket {
    // Built in the HEX view only, each byte followed by a blank. Taken at the
    // packet end it may hold only the packet's first bytes, those the tools
    // read; Text1 holds the whole packet.
    QString PacketHex2;
    // PacketHex2 without its last character, as the packet tools read it.
    QString Text1;
    // The packet's check, when the port checks its packets.
    std::optional<FrameVerdict> verdict = std::nullopt;
};
