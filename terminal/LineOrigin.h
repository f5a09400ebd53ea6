#pragma once

#include <QtGlobal>

// Where a terminal line's bytes came from, in a terminal that shows more than
// what its port received.
enum class LineDirection : quint8 {
    Received,  // the port's own received bytes
    Sent,      // what the port wrote
    OtherPort, // the other port's received bytes, on a monitored line
};

// What a terminal keeps beside each line: the time its first byte was read
// (or written), in microseconds since the epoch, 0 for none, and whose bytes
// it holds.
struct LineOrigin {
    qint64 stampUs = 0;
    LineDirection direction = LineDirection::Received;

    bool operator==(const LineOrigin&) const = default;

    // The wall clock now, as stamps hold it.
    static qint64 nowUs();
};
