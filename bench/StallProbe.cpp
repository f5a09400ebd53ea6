/*
 * Each tick of the 1 ms precise timer compares its monotonic time with the previous tick's and
 * keeps the largest gap; start clears it first.
 */
#include "bench/StallProbe.h"

#include "bench/CountingPort.h"

StallProbe::StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const std::int64_t now = monotonicNs();
        if (now - last_ > longest_)
            longest_ = now - last_;
        last_ = now;
    });
}

void StallProbe::start() {
    longest_ = 0;
    last_ = monotonicNs();
    timer_.start();
}
