/*
 * Builds one log line of up to kBytesPerLine bytes, with hex and text columns, and the time stamp
 * that starts it. TraceLine::append writes the whole line into a caller's buffer, using
 * directionMark for the direction and shown for each text byte. TraceStamp keeps the date and time
 * up to the second from its last call and rebuilds it only when the second changes.
 */
#include "trace/TraceLine.h"

#include <QDateTime>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

} // namespace

namespace TraceLine {

const char* directionMark(Direction direction) {
    return direction == Direction::Received ? "RX" : "TX";
}

char shown(unsigned char byte) {
    // 0x98 is the one place Windows-1251 leaves empty.
    if (byte < 0x20 || byte == 0x7F || byte == 0x98)
        return '.';
    return static_cast<char>(byte);
}

void append(QByteArray& out, const QByteArray& stamp, const QByteArray& port, Direction direction,
            const char* bytes, int count) {
    out.append(stamp);
    out.append(' ');
    out.append(port);
    out.append(' ');
    out.append(directionMark(direction));
    out.append(' ');
    // Every one of the kBytesPerLine positions is written, blank past count, so the hex column is
    // always 47 characters wide (16 pairs and 15 spaces); with count 4 the text column still
    // starts where a full line's does.
    for (int i = 0; i < kBytesPerLine; ++i) {
        if (i > 0)
            out.append(' ');
        if (i < count) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            // High nibble first, then low: byte 0x4F gives '4' then 'F'.
            out.append(kHexDigits[byte >> 4]);
            out.append(kHexDigits[byte & 0x0F]);
        } else {
            out.append("  ", 2);
        }
    }
    // Two spaces between the hex column and the text column.
    out.append("  ", 2);
    for (int i = 0; i < count; ++i)
        out.append(shown(static_cast<unsigned char>(bytes[i])));
    out.append("\r\n", 2);
}

} // namespace TraceLine

QByteArray TraceStamp::operator()(qint64 msSinceEpoch) {
    const qint64 second = msSinceEpoch / 1000;
    // second_ starts at -1, so the first call always builds the prefix.
    if (second != second_) {
        second_ = second;
        prefix_ = QDateTime::fromMSecsSinceEpoch(second * 1000)
                      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                      .toLatin1();
    }
    // For 1234567 ms the second is 1234 and ms is 567, giving ".567"; ms / 10 % 10 picks the
    // middle digit 6.
    const int ms = static_cast<int>(msSinceEpoch % 1000);
    QByteArray stamp = prefix_;
    stamp.append('.');
    stamp.append(static_cast<char>('0' + ms / 100));
    stamp.append(static_cast<char>('0' + ms / 10 % 10));
    stamp.append(static_cast<char>('0' + ms % 10));
    return stamp;
}
