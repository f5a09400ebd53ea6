/*
 * Wraps a serial port and forwards its calls and signals. It also counts and checks the bytes
 * handed out by input() and timestamps receive events with monotonicNs.
 */
#include "bench/CountingPort.h"

#include <time.h>

std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Monotonic seconds and nanoseconds combined into one nanosecond count, which wall clock
    // changes do not affect.
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

CountingPort::CountingPort(std::unique_ptr<SerialPort> inner) : inner_(std::move(inner)) {
    connect(inner_.get(), &SerialPort::onComm, this, [this] {
        // The hook runs before onComm is emitted again, so its timestamp comes before the window
        // handles the event.
        if (inner_->commEvent() == EvReceive && onReceiveNotice)
            onReceiveNotice(monotonicNs());
        Q_EMIT onComm();
    });
    connect(inner_.get(), &SerialPort::deviceLost, this, &SerialPort::deviceLost);
    connect(inner_.get(), &SerialPort::deviceBack, this, &SerialPort::deviceBack);
    // The window traces what its port reads and writes from these.
    connect(inner_.get(), &SerialPort::bytesReceived, this, &SerialPort::bytesReceived);
    connect(inner_.get(), &SerialPort::bytesSent, this, &SerialPort::bytesSent);
}

void CountingPort::expect(std::function<std::uint8_t()> expected) {
    expected_ = std::move(expected);
}

void CountingPort::resetCounts() {
    taken_ = 0;
    mismatches_ = 0;
}

QByteArray CountingPort::input() {
    QByteArray bytes = inner_->input();
    taken_ += bytes.size();
    if (expected_) {
        // expected_() is called once for every byte, matched or not, so the expected stream
        // advances in step with the bytes taken.
        for (const char b : bytes)
            if (std::uint8_t(b) != expected_())
                ++mismatches_;
    }
    return bytes;
}
