/*
 * Runs a simulated device in a forked child that writes to a pty master in one of four patterns
 * and sends monotonic timestamps back to the parent through a pipe. Each timestamp is a raw 64-bit
 * value. The bytes come from a xorshift ByteStream. The parent collects the stamps with times(),
 * polls the child with finished(), and kills it with stop() or on destruction.
 */
#include "bench/DeviceProcess.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

std::int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void sleepUntil(std::int64_t ns) {
    timespec ts{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    // An absolute deadline on the monotonic clock means an interrupted sleep resumes toward the
    // same instant, and repeated ticks do not drift.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// The master is non-blocking: wait until the pty takes more.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // Waits up to 100 ms for room in the pty, then writes again. Any other error returns
            // false.
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

void report(int fd, std::int64_t value) {
    // Writes the eight bytes of the value in host byte order, which times() reads back as the same
    // type.
    [[maybe_unused]] const ssize_t n = ::write(fd, &value, sizeof value);
}

void flood(int fd, int out, DeviceJob job) {
    std::uint8_t buffer[4096];
    // A start stamp and an end stamp bracket the whole flood. A failed write returns before the
    // end stamp, so times() then yields only the start.
    report(out, nowNs());
    for (std::int64_t left = job.bytes; left > 0;) {
        const std::size_t n = std::size_t(left < 4096 ? left : 4096);
        for (std::size_t i = 0; i < n; ++i)
            buffer[i] = job.stream.next();
        if (!writeAll(fd, buffer, n))
            return;
        left -= std::int64_t(n);
    }
    report(out, nowNs());
}

void paced(int fd, int out, DeviceJob job) {
    std::uint8_t buffer[4096];
    const std::int64_t start = nowNs();
    report(out, start);
    std::int64_t sent = 0;
    for (std::int64_t tick = 1; sent < job.bytes; ++tick) {
        sleepUntil(start + tick * 1'000'000);
        // Each millisecond tick, the amount due is the rate times the elapsed ms divided by 1000.
        // At 115200 bytes per second, tick 1 is due 115 bytes and tick 2 is due 230. Capping at
        // job.bytes ends the loop on the last tick.
        std::int64_t due = job.bytesPerSecond * tick / 1000;
        if (due > job.bytes)
            due = job.bytes;
        while (sent < due) {
            const std::size_t n = std::size_t(due - sent < 4096 ? due - sent : 4096);
            for (std::size_t i = 0; i < n; ++i)
                buffer[i] = job.stream.next();
            if (!writeAll(fd, buffer, n))
                return;
            sent += std::int64_t(n);
        }
    }
    report(out, nowNs());
}

void packets(int fd, int out, DeviceJob job) {
    for (int p = 0; p < job.count; ++p) {
        // One stamp per packet marks its first byte. The bytes 0x10, 0x11 and so on are written
        // one at a time, byteTimeNs apart, and each packet is followed by gapMs of silence.
        std::int64_t t = nowNs();
        report(out, t);
        for (int i = 0; i < job.packetBytes; ++i) {
            const std::uint8_t b = std::uint8_t(0x10 + i);
            writeAll(fd, &b, 1);
            t += job.byteTimeNs;
            sleepUntil(t);
        }
        sleepUntil(t + std::int64_t(job.gapMs) * 1'000'000);
    }
}

void replies(int fd, int out, DeviceJob job) {
    // Each round writes the two trigger bytes, then collects up to replyBytes of reply before the
    // next round.
    const std::uint8_t trigger[] = {0x01, 0x03};
    std::uint8_t buffer[256];
    for (int r = 0; r < job.count; ++r) {
        writeAll(fd, trigger, sizeof trigger);
        std::int64_t first = 0;
        int got = 0;
        const std::int64_t deadline = nowNs() + 1'000'000'000;
        // Polls in 20 ms slices for at most one second. The stamp reported is when the first reply
        // bytes arrived, or 0 if none came before the deadline.
        while (got < job.replyBytes && nowNs() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                if (first == 0)
                    first = nowNs();
                got += int(n);
            }
        }
        report(out, first);
        sleepUntil(nowNs() + std::int64_t(job.gapMs) * 1'000'000);
    }
}

} // namespace

std::uint8_t ByteStream::next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The byte is bits 24 to 31 of the new xorshift state. With noLineBreaks, 0x0A and 0x0D get
    // bit 0x40 set, becoming 0x4A and 0x4D, so the stream has no line end bytes.
    std::uint8_t b = std::uint8_t(state >> 24);
    if (noLineBreaks && (b == '\n' || b == '\r'))
        b |= 0x40;
    return b;
}

DeviceProcess::DeviceProcess(int masterFd, const DeviceJob& job) {
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    pid_ = ::fork();
    // The child runs the job and leaves through _exit, which skips the parent's exit handlers. A
    // failed fork leaves pid_ negative, which finished() counts as done.
    if (pid_ == 0) {
        ::close(fds[0]);
        switch (job.kind) {
        case DeviceJob::Kind::Flood:
            flood(masterFd, fds[1], job);
            break;
        case DeviceJob::Kind::Paced:
            paced(masterFd, fds[1], job);
            break;
        case DeviceJob::Kind::Packets:
            packets(masterFd, fds[1], job);
            break;
        case DeviceJob::Kind::Replies:
            replies(masterFd, fds[1], job);
            break;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    resultFd_ = fds[0];
}

DeviceProcess::~DeviceProcess() {
    stop();
    if (resultFd_ >= 0)
        ::close(resultFd_);
}

bool DeviceProcess::finished() {
    // With no child, or a child already reaped, finished() returns true. WNOHANG checks without
    // blocking and reaps a child that has exited.
    if (pid_ <= 0 || reaped_)
        return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_)
        reaped_ = true;
    return reaped_;
}

void DeviceProcess::stop() {
    // Kills the child, then waits for it with a blocking wait so it is reaped.
    if (pid_ > 0 && !finished()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
}

std::vector<std::int64_t> DeviceProcess::times() {
    std::vector<std::int64_t> out;
    if (resultFd_ < 0)
        return out;
    // A zero-timeout poll means only the stamps already written are read, without blocking; each
    // read takes one eight-byte value from report().
    pollfd p{resultFd_, POLLIN, 0};
    std::int64_t value = 0;
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) &&
           ::read(resultFd_, &value, sizeof value) == ssize_t(sizeof value))
        out.push_back(value);
    return out;
}
