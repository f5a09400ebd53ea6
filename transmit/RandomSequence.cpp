/*
 * Advances the 24-bit state once for each call and scales it to a fraction; nextBelow truncates n
 * times that fraction.
 */
#include "transmit/RandomSequence.h"

namespace {
constexpr quint32 kMultiplier = 0x43FD43FD;
constexpr quint32 kIncrement = 0xC39EC3;
constexpr quint32 kMask = 0xFFFFFF;
constexpr double kModulus = 16777216.0;
} // namespace

double RandomSequence::nextFraction() {
    // Unsigned 32-bit wrap-around keeps the low 24 bits exact.
    state_ = (state_ * kMultiplier + kIncrement) & kMask;
    // Dividing by 2^24 keeps the result below 1, since the mask limits the state to 2^24 - 1.
    return static_cast<double>(state_) / kModulus;
}

int RandomSequence::nextBelow(int n) {
    return static_cast<int>(n * nextFraction());
}
