#pragma once

#include <QtGlobal>

// Lets a sound through only when the last one let through is at least the
// gap old: a flood of matches plays a few sounds a second, never a queue.
class SoundRateLimit {
public:
    explicit SoundRateLimit(qint64 gapMs) : gapMs_(gapMs) {}

    // nowMs from a monotonic clock; true when a sound may play now.
    bool allow(qint64 nowMs);

private:
    qint64 gapMs_;
    qint64 lastMs_ = 0;
    bool played_ = false;
};
