#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

// A 1 ms timer in the window's thread: the largest gap between its ticks is
// the longest time the event loop did not run.
class StallProbe : public QObject {
public:
    StallProbe();
    void start();
    void stop() { timer_.stop(); }
    double longestGapMs() const { return double(longest_) / 1e6; }

private:
    QTimer timer_;
    std::int64_t last_ = 0;
    std::int64_t longest_ = 0;
};
