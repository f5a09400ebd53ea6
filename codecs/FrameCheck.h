#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>

// The checks that protocols end their frames with, named as the CRC catalogue
// names them. The order is the order the user sees them in and the stored
// index, so new ones go at the end.
enum class CheckAlgorithm {
    Crc16Modbus,
    Crc16Ibm3740,
    Crc16Xmodem,
    Crc16Kermit,
    Crc8Smbus,
    Crc8MaximDow,
    Crc32IsoHdlc,
    Xor8,
    Sum8,
    Lrc,
};

struct CheckAlgorithmInfo {
    CheckAlgorithm algorithm;
    const char* name;
    // Bytes the check adds to a frame.
    int width;
    // The check over the ASCII bytes "123456789", shown beside the name.
    quint32 checkValue;
};

inline constexpr int kCheckAlgorithmCount = 10;
const std::array<CheckAlgorithmInfo, kCheckAlgorithmCount>& checkAlgorithms();
const CheckAlgorithmInfo& checkAlgorithmInfo(CheckAlgorithm algorithm);
std::optional<CheckAlgorithm> checkAlgorithmAt(int index);

// The check's value over the bytes, in the algorithm's width.
quint32 checkValue(CheckAlgorithm algorithm, QByteArrayView bytes);

// Modbus sends its CRC low byte first; most others send the high byte first.
enum class CheckByteOrder { LowFirst, HighFirst };

struct FrameCheck {
    CheckAlgorithm algorithm = CheckAlgorithm::Crc16Modbus;
    CheckByteOrder order = CheckByteOrder::LowFirst;
    // Bytes at the start of a frame the check does not cover (an address or
    // a start character); the check runs from the next byte to the end.
    int skipBytes = 0;

    bool operator==(const FrameCheck&) const = default;
};

// The check's bytes for a frame, in the chosen order.
QByteArray checkBytes(const FrameCheck& check, QByteArrayView frame);
// The frame with its check appended.
QByteArray withCheck(const FrameCheck& check, QByteArrayView frame);

enum class FrameVerdict { Good, Bad };
// A received frame whose last bytes are its check. A frame too short to hold
// the check is bad.
FrameVerdict verifyFrame(const FrameCheck& check, QByteArrayView frame);
