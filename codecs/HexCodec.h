#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Hex byte text: every byte as two upper-case hex digits followed by one blank,
// "0A 1F FF " for three bytes. Packet texts, HEX send lines and the reply,
// pattern and generator fields all use this form.

// Hex digits (0-9 and upper-case A-F only, most significant first) to decimal
// text without sign or leading zeros; the empty text gives "0". Any other
// character, including lower-case letters and blanks, fails the conversion, as
// does a value beyond 64 bits (callers pass at most four digits).
std::optional<QString> HexToDec(QStringView text);

// Longest text kept by a field whose hex byte text is sent: 10922 whole bytes.
// One character more would end a cut text with the first digit of a byte,
// which then goes out as a byte of its own ("AB" as 0A).
inline constexpr int kWholeByteFieldLength = 32766;

// The bytes as hex byte text, trailing blank included.
QString hexByteText(const QByteArray& bytes);

// The first `chars` characters (or fewer) of a packet's text: its hex byte
// text without the trailing blank. Only the bytes those characters show are
// converted, so the start of a packet of megabytes costs no more than a short one.
QString packetTextStart(const QByteArray& bytes, qsizetype chars);
// The whole of a packet's text.
QString packetText(const QByteArray& bytes);

// Cuts a send line into its byte tokens: the two characters at positions 1, 4,
// 7, ... (counted from 1; only one character when the token starts at the last
// position), skipping whatever stands between them. Each token is converted
// with HexToDec; a token that fails gives nullopt in its place so that the
// caller can report it and go on with the next one.
QList<std::optional<quint8>> readSendLine(const QString& line);
