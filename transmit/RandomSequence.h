#pragma once

#include <QtGlobal>

// The generator's random numbers: a 24-bit linear congruential sequence
// x <- (x * 0x43FD43FD + 0xC39EC3) mod 2^24 from the fixed seed 0x50000. Its
// period is the full 2^24, and it is never reseeded, so every program start
// produces the same values, which keeps a test run repeatable.
class RandomSequence {
public:
    // The next value as a fraction in [0, 1).
    double nextFraction();
    // The whole part of n times the next fraction: 0 to n - 1.
    int nextBelow(int n);

private:
    quint32 state_ = 0x50000;
};
