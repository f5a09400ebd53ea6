#pragma once

#include "trace/TraceLine.h"

#include <QByteArray>
#include <QList>

// Cuts what crosses the ports into log lines. A run of one port in one
// direction becomes a line when it reaches TraceLine::kBytesPerLine bytes, when
// the other direction or the other port speaks, or when it has ended: no byte
// for kQuietMs, or its first byte has waited kHeldMs, so that a line is on disk
// within a second of its first byte.
class TraceRuns {
public:
    static constexpr qint64 kQuietMs = 100;
    static constexpr qint64 kHeldMs = 500;

    // The names of the ports, by source index, as they are written in lines.
    explicit TraceRuns(QList<QByteArray> ports);

    // Bytes that crossed at msSinceEpoch; the lines they finish go to out.
    void add(int source, TraceLine::Direction direction, qint64 msSinceEpoch,
             const QByteArray& bytes, QByteArray& out);
    // Ends the run in progress if it has ended by nowMs.
    void endIfDue(qint64 nowMs, QByteArray& out);
    // Ends the run in progress.
    void end(QByteArray& out);

private:
    QList<QByteArray> ports_;
    TraceStamp stamp_;
    int source_ = -1;
    TraceLine::Direction direction_ = TraceLine::Direction::Received;
    qint64 firstMs_ = 0;
    qint64 lastMs_ = 0;
    int count_ = 0;
    char run_[TraceLine::kBytesPerLine] = {};
};
