#include "analysis/PacketBytes.h"

std::optional<QString> packetByteAt(const QString& packetHex, int position) {
    if (packetHex.isEmpty() || position < 1)
        return std::nullopt;
    const QStringList pieces = packetHex.split(u' ');
    if (position > pieces.size())
        return std::nullopt;
    return pieces.at(position - 1);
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
