/*
 * Cuts chunks of bytes into log lines for one writer, holding an unfinished line in run_ with the
 * port, direction and times of its bytes. add ends the held line when a different port or
 * direction speaks or after kQuietMs of silence, then fills lines of kBytesPerLine; endIfDue and
 * end let the writer finish a held line on a timer or at close.
 */
#include "trace/TraceRuns.h"

#include <algorithm>
#include <cstring>

TraceRuns::TraceRuns(QList<QByteArray> ports) : ports_(std::move(ports)) {}

void TraceRuns::add(int source, TraceLine::Direction direction, qint64 msSinceEpoch,
                    const QByteArray& bytes, QByteArray& out) {
    // The held line ends before the new bytes are taken, e.g. a TX chunk after held RX bytes, or a
    // chunk 100 ms or more after the last one.
    if (count_ > 0 &&
        (source != source_ || direction != direction_ || msSinceEpoch - lastMs_ >= kQuietMs))
        end(out);
    source_ = source;
    direction_ = direction;
    lastMs_ = msSinceEpoch;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Each line is stamped with the time of its first byte; a chunk that spans several lines
        // gives them all its own time.
        if (count_ == 0)
            firstMs_ = msSinceEpoch;
        // With 10 bytes held and a 20-byte chunk, 6 fill and end that line, and the remaining 14
        // are held as the next line.
        const int take =
            static_cast<int>(std::min<qsizetype>(left, TraceLine::kBytesPerLine - count_));
        // A whole line straight from the bytes, without the copy.
        if (count_ == 0 && take == TraceLine::kBytesPerLine) {
            TraceLine::append(out, stamp_(firstMs_), ports_.at(source_), direction_, data, take);
        } else {
            std::memcpy(run_ + count_, data, static_cast<size_t>(take));
            count_ += take;
            if (count_ == TraceLine::kBytesPerLine)
                end(out);
        }
        data += take;
        left -= take;
    }
}

void TraceRuns::endIfDue(qint64 nowMs, QByteArray& out) {
    // With lastMs_ 1000 the line ends at nowMs 1100; bytes that keep trickling in still end it 500
    // ms after its first byte.
    if (count_ > 0 && (nowMs - lastMs_ >= kQuietMs || nowMs - firstMs_ >= kHeldMs))
        end(out);
}

void TraceRuns::end(QByteArray& out) {
    if (count_ == 0)
        return;
    TraceLine::append(out, stamp_(firstMs_), ports_.at(source_), direction_, run_, count_);
    count_ = 0;
}
