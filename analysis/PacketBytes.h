#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The byte text at position p (from 1) of a packet's hex byte text, which ends
// with a blank: the p-th piece cut at single blanks. For n bytes, positions 1..n
// give two hex digits, n + 1 gives the empty text (the piece after the last
// blank) and anything beyond, or any position of an empty packet, gives nothing.
std::optional<QString> packetByteAt(const QString& packetHex, int position);

// Same, with the position read from a byte-position list's text ("1".."40");
// a list without a choice (empty text) gives nothing.
std::optional<QString> packetByteAt(const QString& packetHex, const QString& positionText);

// Entries of every byte-position list: "1" to "40".
QStringList bytePositionEntries();
