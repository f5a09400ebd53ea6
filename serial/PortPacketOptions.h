#pragma once

#include "codecs/FrameCheck.h"

class SettingsFile;

// How a port's packets end and the check its frames carry. Everything off by
// default: a packet then runs one packet time from its first byte and nothing
// is added or checked.
struct PortPacketOptions {
    enum class PacketEnd {
        // The packet time counts from the packet's first byte.
        FromFirstByte,
        // The packet ends when no byte has come for the packet time; every
        // byte starts the wait again.
        AfterSilence,
    };

    PacketEnd packetEnd = PacketEnd::FromFirstByte;
    // With AfterSilence: the silence is 3.5 characters at the port's line
    // settings instead of the packet time.
    bool characterSilence = false;

    bool checkOn = false;
    FrameCheck check;
    // HEX lines always get the check; ASCII lines only when this says so.
    bool checkAsciiLines = false;
    // The port-2 tools see only packets whose check is good.
    bool toolsSeeGoodPacketsOnly = false;

    bool operator==(const PortPacketOptions&) const = default;

    // Port 1 or 2. A value that is damaged or out of range falls back to its
    // default.
    static PortPacketOptions read(const SettingsFile& settings, int port);
    // Writes only the keys whose value differs from what the file gives now,
    // so options left at their defaults add nothing to the file.
    void write(const SettingsFile& settings, int port) const;
};
