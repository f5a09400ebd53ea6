// The frame checks on arbitrary bytes, each against a bit-by-bit reference
// written from the catalogue's parameters (one bit at a time, reflecting the
// input and output bytes as the model says, no tables), and appended checks
// verifying on the way back while a flipped bit is caught.

#include "codecs/FrameCheck.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzText.h"

#include <cstdint>

namespace {

struct Model {
    int width;
    uint64_t poly;
    uint64_t init;
    bool refIn;
    bool refOut;
    uint64_t xorOut;
};

uint64_t reflect(uint64_t value, int bits) {
    uint64_t out = 0;
    for (int i = 0; i < bits; ++i)
        out = (out << 1) | ((value >> i) & 1u);
    return out;
}

uint64_t referenceCrc(const Model& m, const QByteArray& bytes) {
    const uint64_t mask = (uint64_t(1) << m.width) - 1;
    uint64_t reg = m.init;
    for (const char c : bytes) {
        const uint64_t byte = m.refIn ? reflect(uint8_t(c), 8) : uint8_t(c);
        for (int bit = 7; bit >= 0; --bit) {
            const uint64_t in = (byte >> bit) & 1u;
            const uint64_t top = (reg >> (m.width - 1)) & 1u;
            reg = (reg << 1) & mask;
            if (top ^ in)
                reg ^= m.poly;
        }
    }
    if (m.refOut)
        reg = reflect(reg, m.width);
    return (reg ^ m.xorOut) & mask;
}

uint64_t reference(CheckAlgorithm algorithm, const QByteArray& bytes) {
    uint64_t sum = 0;
    uint64_t x = 0;
    for (const char c : bytes) {
        sum += uint8_t(c);
        x ^= uint8_t(c);
    }
    switch (algorithm) {
    case CheckAlgorithm::Crc16Modbus:
        return referenceCrc({16, 0x8005, 0xFFFF, true, true, 0}, bytes);
    case CheckAlgorithm::Crc16Ibm3740:
        return referenceCrc({16, 0x1021, 0xFFFF, false, false, 0}, bytes);
    case CheckAlgorithm::Crc16Xmodem:
        return referenceCrc({16, 0x1021, 0, false, false, 0}, bytes);
    case CheckAlgorithm::Crc16Kermit:
        return referenceCrc({16, 0x1021, 0, true, true, 0}, bytes);
    case CheckAlgorithm::Crc8Smbus:
        return referenceCrc({8, 0x07, 0, false, false, 0}, bytes);
    case CheckAlgorithm::Crc8MaximDow:
        return referenceCrc({8, 0x31, 0, true, true, 0}, bytes);
    case CheckAlgorithm::Crc32IsoHdlc:
        return referenceCrc({32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF}, bytes);
    case CheckAlgorithm::Xor8:
        return x;
    case CheckAlgorithm::Sum8:
        return sum % 256;
    case CheckAlgorithm::Lrc:
        return (256 - sum % 256) % 256;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks the byte order and the bytes skipped.
    const bool lowFirst = (data[0] & 1) != 0;
    const int skip = data[0] >> 4;
    const QByteArray frame = fuzzBytes(data + 1, size - 1);
    for (const CheckAlgorithmInfo& info : checkAlgorithms()) {
        FUZZ_CHECK(checkValue(info.algorithm, frame) == reference(info.algorithm, frame));

        const FrameCheck check{
            info.algorithm, lowFirst ? CheckByteOrder::LowFirst : CheckByteOrder::HighFirst, skip};
        const QByteArray added = checkBytes(check, frame);
        FUZZ_CHECK(added.size() == info.width);
        const uint64_t expected = reference(info.algorithm, frame.mid(skip));
        for (int i = 0; i < info.width; ++i) {
            const int shift = lowFirst ? 8 * i : 8 * (info.width - 1 - i);
            FUZZ_CHECK(uint8_t(added[i]) == ((expected >> shift) & 0xFF));
        }

        QByteArray sent = withCheck(check, frame);
        const bool longEnough = sent.size() >= info.width + skip;
        FUZZ_CHECK((verifyFrame(check, sent) == FrameVerdict::Good) == longEnough);
        // One flipped bit in what the check covers is always caught: every
        // algorithm here changes its value when a single bit changes.
        if (sent.size() > skip) {
            const qsizetype at = skip + qsizetype(data[size - 1]) % (sent.size() - skip);
            sent[at] = char(sent[at] ^ (1 << (data[size - 1] % 8)));
            FUZZ_CHECK(verifyFrame(check, sent) == FrameVerdict::Bad);
        }
    }
    return 0;
}
