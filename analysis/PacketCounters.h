#pragma once

#include <QString>

// Packet and byte counts of port 2. Both are 16-bit like the label they feed and
// are kept at or below 30000; what would pass that limit starts again at 0.
class PacketCounters {
public:
    static constexpr qint16 wrapLimit = 30000;

    explicit PacketCounters(qint16 packets = 0, qint16 bytes = 0)
        : PacketCount2(packets), ByteCount2(bytes) {}

    qint16 packetCount() const { return PacketCount2; }
    qint16 byteCount() const { return ByteCount2; }
    qint16 badPacketCount() const { return BadCount2; }

    // Counts one packet of `bytes` bytes. An empty packet counts as a packet
    // but adds no bytes.
    void countPacket(qsizetype bytes);
    // One more packet whose check failed; it is counted by countPacket too.
    void countBadPacket();
    void reset();

    // "packets/bytes" in plain decimal, e.g. "12/96".
    QString caption() const;
    // "Ошибок CRC: n".
    QString badPacketsCaption() const;

private:
    qint16 PacketCount2;
    qint16 ByteCount2;
    qint16 BadCount2 = 0;
};

// Caption of the counter label before the first packet.
inline QString initialPacketCountsCaption() {
    return QStringLiteral("000/000");
}

// Caption of the label that resets the counters when clicked.
inline QString packetCountsResetCaption() {
    return QStringLiteral("Получено пакетов/байт:");
}
