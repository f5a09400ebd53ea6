#pragma once

#include <QByteArray>

// One line of a running log: when its first byte crossed, the port and the
// direction, the bytes in hex and as text. Bytes are written as they are, so
// the text column reads in Windows-1251 like every file beside the program:
//   2026-12-14 02:10:05.123 COM3 RX 41 42 0D 0A<blanks>  AB..
// The hex column is padded to a full line's width so that the text columns
// stand one under another. The line ends in CR LF.
namespace TraceLine {

inline constexpr int kBytesPerLine = 16;

enum class Direction : unsigned char { Received, Sent };

// "RX" or "TX".
const char* directionMark(Direction direction);

// The text column's form of a byte: control bytes and the one byte the code
// page has no letter for are '.', every other byte stands for itself.
char shown(unsigned char byte);

// Appends one line of at most kBytesPerLine bytes to out.
void append(QByteArray& out, const QByteArray& stamp, const QByteArray& port, Direction direction,
            const char* bytes, int count);

} // namespace TraceLine

// Local date and time with milliseconds, "yyyy-MM-dd hh:mm:ss.zzz". The part up
// to the second is worked out once per second, since a busy line has thousands
// of lines a second.
class TraceStamp {
public:
    QByteArray operator()(qint64 msSinceEpoch);

private:
    qint64 second_ = -1;
    QByteArray prefix_;
};
