#include "analysis/PacketBytes.h"

std::optional<QString> packetByteAt(const QString& packetHex, int position) {
    if (packetHex.isEmpty() || position < 1)
        return std::nullopt;
    // Only the start of the packet is read: splitting a long packet whole at
    // every packet end would cost more than everything else there.
    qsizetype start = 0;
    for (int piece = 1; piece < position; ++piece) {
        const qsizetype space = packetHex.indexOf(u' ', start);
        if (space < 0)
            return std::nullopt;
        start = space + 1;
    }
    const qsizetype end = packetHex.indexOf(u' ', start);
    return packetHex.mid(start, end < 0 ? -1 : end - start);
}

std::optional<QString> packetByteAt(const QString& packetHex, const QString& positionText) {
    bool ok = false;
    const int position = positionText.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return packetByteAt(packetHex, position);
}

QStringList bytePositionEntries() {
    QStringList entries;
    for (int p = 1; p <= 40; ++p)
        entries.append(QString::number(p));
    return entries;
}
