/*
 * Computes the checks that end protocol frames: table-driven CRCs whose tables are built at
 * compile time from catalogue parameters, plus XOR-8, SUM-8 and LRC. checkValue dispatches on the
 * algorithm. checkBytes runs it over the frame after skipBytes and writes the value in the
 * algorithm's width and the chosen byte order. withCheck appends those bytes, and verifyFrame
 * recomputes them over all but the last width bytes and compares. The info table is indexed by
 * enum value, so its order must match the enum's.
 */
#include "codecs/FrameCheck.h"

#include <algorithm>

namespace {

// A CRC as the catalogue gives it. Every model here reflects its input and its
// output alike, so one flag says both.
struct CrcModel {
    int width;
    quint32 poly;
    quint32 init;
    bool reflected;
    quint32 xorOut;
};

// Shifting a 32-bit value by 32 is undefined, so the full mask is given outright.
constexpr quint32 widthMask(int width) {
    return width == 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
}

// Mirrors the low width bits: 0x8005 over 16 bits becomes 0xA001.
constexpr quint32 reflectBits(quint32 value, int width) {
    quint32 out = 0;
    for (int i = 0; i < width; ++i) {
        if (value & (1u << i))
            out |= 1u << (width - 1 - i);
    }
    return out;
}

// One table entry per byte value. A reflected CRC shifts right with the
// reflected polynomial; the others shift left, the register's top byte first.
constexpr std::array<quint32, 256> crcTable(const CrcModel& m) {
    std::array<quint32, 256> table{};
    const quint32 mask = widthMask(m.width);
    const quint32 poly = m.reflected ? reflectBits(m.poly, m.width) : m.poly;
    const quint32 top = 1u << (m.width - 1);
    for (quint32 byte = 0; byte < 256; ++byte) {
        quint32 reg = 0;
        if (m.reflected) {
            reg = byte;
            for (int bit = 0; bit < 8; ++bit)
                reg = (reg & 1u) ? (reg >> 1) ^ poly : reg >> 1;
        } else {
            // A non-reflected register starts with the byte in its top eight bits and tests the
            // top bit.
            reg = m.width >= 8 ? byte << (m.width - 8) : byte;
            for (int bit = 0; bit < 8; ++bit)
                reg = (reg & top) ? ((reg << 1) ^ poly) & mask : (reg << 1) & mask;
        }
        table[byte] = reg & mask;
    }
    return table;
}

constexpr CrcModel kModbus{16, 0x8005, 0xFFFF, true, 0};
constexpr CrcModel kIbm3740{16, 0x1021, 0xFFFF, false, 0};
constexpr CrcModel kXmodem{16, 0x1021, 0, false, 0};
constexpr CrcModel kKermit{16, 0x1021, 0, true, 0};
constexpr CrcModel kSmbus{8, 0x07, 0, false, 0};
constexpr CrcModel kMaximDow{8, 0x31, 0, true, 0};
constexpr CrcModel kIsoHdlc{32, 0x04C11DB7, 0xFFFFFFFF, true, 0xFFFFFFFF};

template <const CrcModel& M> quint32 crc(QByteArrayView bytes) {
    // One table per model, computed at compile time.
    static constexpr std::array<quint32, 256> table = crcTable(M);
    const quint32 mask = widthMask(M.width);
    quint32 reg = M.init;
    for (const char c : bytes) {
        const auto byte = quint8(c);
        if constexpr (M.reflected) {
            // Reflected CRCs consume the low byte of the register.
            reg = (reg >> 8) ^ table[(reg ^ byte) & 0xFFu];
        } else if constexpr (M.width == 8) {
            // An 8-bit register XORed with a byte is always below 256, so it indexes the table
            // directly.
            reg = table[reg ^ byte];
        } else {
            reg = ((reg << 8) ^ table[((reg >> (M.width - 8)) ^ byte) & 0xFFu]) & mask;
        }
    }
    // The final XOR comes before the mask: ISO-HDLC inverts all 32 bits, and the other models XOR
    // with 0.
    return (reg ^ M.xorOut) & mask;
}

// Sum modulo 256: "123456789" sums to 0x1DD, which gives 0xDD.
quint32 sum8(QByteArrayView bytes) {
    quint32 sum = 0;
    for (const char c : bytes)
        sum += quint8(c);
    return sum & 0xFFu;
}

quint32 xor8(QByteArrayView bytes) {
    quint32 x = 0;
    for (const char c : bytes)
        x ^= quint8(c);
    return x;
}

// The order must follow CheckAlgorithm, because checkAlgorithmInfo indexes by its value. The LRC
// check value 0x23 is 0x100 minus SUM-8's 0xDD.
constexpr std::array<CheckAlgorithmInfo, kCheckAlgorithmCount> kAlgorithms{{
    {CheckAlgorithm::Crc16Modbus, "CRC-16/MODBUS", 2, 0x4B37},
    {CheckAlgorithm::Crc16Ibm3740, "CRC-16/IBM-3740", 2, 0x29B1},
    {CheckAlgorithm::Crc16Xmodem, "CRC-16/XMODEM", 2, 0x31C3},
    {CheckAlgorithm::Crc16Kermit, "CRC-16/KERMIT", 2, 0x2189},
    {CheckAlgorithm::Crc8Smbus, "CRC-8/SMBUS", 1, 0xF4},
    {CheckAlgorithm::Crc8MaximDow, "CRC-8/MAXIM-DOW", 1, 0xA1},
    {CheckAlgorithm::Crc32IsoHdlc, "CRC-32/ISO-HDLC", 4, 0xCBF43926},
    {CheckAlgorithm::Xor8, "XOR-8", 1, 0x31},
    {CheckAlgorithm::Sum8, "SUM-8", 1, 0xDD},
    {CheckAlgorithm::Lrc, "LRC", 1, 0x23},
}};

QByteArrayView coveredRange(const FrameCheck& check, QByteArrayView frame) {
    // The clamp means a negative skip covers the whole frame and a skip past the end covers
    // nothing.
    const qsizetype skip = std::clamp<qsizetype>(check.skipBytes, 0, frame.size());
    return frame.sliced(skip);
}

} // namespace

const std::array<CheckAlgorithmInfo, kCheckAlgorithmCount>& checkAlgorithms() {
    return kAlgorithms;
}

const CheckAlgorithmInfo& checkAlgorithmInfo(CheckAlgorithm algorithm) {
    return kAlgorithms[std::size_t(algorithm)];
}

// Turns a stored index back into an algorithm; an index out of range gives nullopt.
std::optional<CheckAlgorithm> checkAlgorithmAt(int index) {
    if (index < 0 || index >= kCheckAlgorithmCount)
        return std::nullopt;
    return kAlgorithms[std::size_t(index)].algorithm;
}

quint32 checkValue(CheckAlgorithm algorithm, QByteArrayView bytes) {
    switch (algorithm) {
    case CheckAlgorithm::Crc16Modbus:
        return crc<kModbus>(bytes);
    case CheckAlgorithm::Crc16Ibm3740:
        return crc<kIbm3740>(bytes);
    case CheckAlgorithm::Crc16Xmodem:
        return crc<kXmodem>(bytes);
    case CheckAlgorithm::Crc16Kermit:
        return crc<kKermit>(bytes);
    case CheckAlgorithm::Crc8Smbus:
        return crc<kSmbus>(bytes);
    case CheckAlgorithm::Crc8MaximDow:
        return crc<kMaximDow>(bytes);
    case CheckAlgorithm::Crc32IsoHdlc:
        return crc<kIsoHdlc>(bytes);
    case CheckAlgorithm::Xor8:
        return xor8(bytes);
    case CheckAlgorithm::Sum8:
        return sum8(bytes);
    case CheckAlgorithm::Lrc:
        // Modbus ASCII: the two's complement of the byte sum.
        return (0x100u - sum8(bytes)) & 0xFFu;
    }
    // Reached only for a value outside the enum.
    return 0;
}

QByteArray checkBytes(const FrameCheck& check, QByteArrayView frame) {
    const int width = checkAlgorithmInfo(check.algorithm).width;
    const quint32 value = checkValue(check.algorithm, coveredRange(check, frame));
    QByteArray out(width, '\0');
    for (int i = 0; i < width; ++i) {
        // LowFirst puts the least significant byte first: 0x4B37 over two bytes becomes 37 4B, and
        // HighFirst gives 4B 37.
        const int shift = check.order == CheckByteOrder::LowFirst ? 8 * i : 8 * (width - 1 - i);
        out[i] = char((value >> shift) & 0xFFu);
    }
    return out;
}

QByteArray withCheck(const FrameCheck& check, QByteArrayView frame) {
    QByteArray out = frame.toByteArray();
    out += checkBytes(check, frame);
    return out;
}

FrameVerdict verifyFrame(const FrameCheck& check, QByteArrayView frame) {
    const int width = checkAlgorithmInfo(check.algorithm).width;
    // The frame must hold both the skipped bytes and the check; the body passed on still starts
    // with the skipped bytes, which checkBytes drops again.
    if (frame.size() < qsizetype(width) + qMax(0, check.skipBytes))
        return FrameVerdict::Bad;
    const QByteArrayView body = frame.first(frame.size() - width);
    return checkBytes(check, body) == frame.last(width) ? FrameVerdict::Good : FrameVerdict::Bad;
}
