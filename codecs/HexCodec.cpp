/*
 * Converts between bytes and hex byte text. hexByteText writes three characters per byte, and the
 * packet functions drop the trailing blank; readSendLine reads text back token by token through
 * HexToDec.
 */
#include "codecs/HexCodec.h"

#include <algorithm>
#include <limits>

namespace {

// Only upper-case letters count as digits; -1 marks any other character.
int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> HexToDec(QStringView text) {
    // Exact integer arithmetic instead of floating point: every value that fits
    // in 64 bits is exact, and anything larger fails instead of overflowing.
    constexpr quint64 limit = std::numeric_limits<quint64>::max() / 16;
    quint64 value = 0;
    for (const QChar c : text) {
        const int digit = hexDigitValue(c);
        // Checked before multiplying: a value at most (2^64 − 1)/16, times 16 plus 15, still fits
        // in 64 bits, so 16 digits always pass and a 17th significant digit fails.
        if (digit < 0 || value > limit)
            return std::nullopt;
        value = value * 16 + static_cast<quint64>(digit);
    }
    return QString::number(value);
}

QString hexByteText(const QByteArray& bytes) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString out(bytes.size() * 3, Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *dst++ = QChar(digits[b >> 4]);
        *dst++ = QChar(digits[b & 0x0F]);
        *dst++ = QChar(u' ');
    }
    return out;
}

QString packetTextStart(const QByteArray& bytes, qsizetype chars) {
    if (chars <= 0)
        return {};
    // Takes one byte more than the characters need, because truncating cuts in the middle: 7
    // characters take 3 bytes, and "0A 1F FF " is cut to "0A 1F F".
    const qsizetype shown = std::min(bytes.size(), chars / 3 + 1);
    QString text = hexByteText(bytes.first(shown));
    // The trailing blank is chopped only when every byte was converted; otherwise truncate removes
    // it.
    if (shown == bytes.size())
        text.chop(1);
    text.truncate(chars);
    return text;
}

QString packetText(const QByteArray& bytes) {
    QString text = hexByteText(bytes);
    text.chop(1);
    return text;
}

QList<std::optional<quint8>> readSendLine(const QString& line) {
    QList<std::optional<quint8>> bytes;
    bytes.reserve((line.size() + 2) / 3);
    for (qsizetype i = 0; i < line.size(); i += 3) {
        // At the last position mid gives one character, which is read as a single digit.
        const std::optional<QString> decimal = HexToDec(QStringView(line).mid(i, 2));
        // Two digits never exceed 255, so the conversion cannot overflow a byte.
        bytes.append(decimal ? std::optional<quint8>(static_cast<quint8>(decimal->toUInt()))
                             : std::nullopt);
    }
    return bytes;
}
