/*
 * Counts received packets, bytes and failed-check packets in 16-bit fields and formats them for
 * the labels.
 */
#include "analysis/PacketCounters.h"

#include <limits>

void PacketCounters::countPacket(qsizetype bytes) {
    ++PacketCount2;

    // Summing in 64 bits lets an oversized sum be caught: 100 kept bytes plus 40000 gives 40100,
    // so ByteCount2 stays 100.
    const qint64 sum = ByteCount2 + static_cast<qint64>(bytes);
    // A sum that a 16-bit count cannot hold is dropped, not carried over.
    if (sum <= std::numeric_limits<qint16>::max())
        ByteCount2 = static_cast<qint16>(sum);

    // The wrap test runs after the increment: 29990 bytes plus 20 gives 30010, which resets to 0.
    if (PacketCount2 > wrapLimit)
        PacketCount2 = 0;
    if (ByteCount2 > wrapLimit)
        ByteCount2 = 0;
}

void PacketCounters::countBadPacket() {
    if (++BadCount2 > wrapLimit)
        BadCount2 = 0;
}

void PacketCounters::reset() {
    PacketCount2 = 0;
    ByteCount2 = 0;
    BadCount2 = 0;
}

QString PacketCounters::badPacketsCaption() const {
    return QStringLiteral("Ошибок CRC: ") % QString::number(BadCount2);
}

QString PacketCounters::caption() const {
    return QString::number(PacketCount2) % u'/' % QString::number(ByteCount2);
}
