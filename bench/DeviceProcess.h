#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

// The device end of the bench's port, played by a forked child so that writing
// never shares the window's event loop. The child only makes system calls and
// reports CLOCK_MONOTONIC times through a pipe.

// The byte stream the device sends and the window checks, byte by byte.
struct ByteStream {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    // Maps CR and LF to other bytes, for a terminal that never breaks a line.
    bool noLineBreaks = false;
    std::uint8_t next();
};

struct DeviceJob {
    enum class Kind { Flood, Paced, Packets, Replies };
    Kind kind = Kind::Flood;
    std::int64_t bytes = 0;          // Flood, Paced: bytes in all
    std::int64_t bytesPerSecond = 0; // Paced
    ByteStream stream;               // Flood, Paced
    int count = 0;                   // Packets, Replies: how many
    int packetBytes = 0;             // Packets: bytes per packet
    int gapMs = 0;                   // Packets, Replies: pause after each
    std::int64_t byteTimeNs = 0;     // Packets: one byte at the line's speed
    int replyBytes = 0;              // Replies: bytes the window answers with
};

class DeviceProcess {
public:
    DeviceProcess(int masterFd, const DeviceJob& job);
    ~DeviceProcess();
    bool started() const { return pid_ > 0; }
    bool finished();
    // Ends a child that is still writing.
    void stop();
    // Times the child reported; complete once finished() is true.
    std::vector<std::int64_t> times();

private:
    pid_t pid_ = -1;
    int resultFd_ = -1;
    bool reaped_ = false;
};
