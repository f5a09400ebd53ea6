/*
 * Builds the payloads of the client's COM-PORT-OPTION commands and reads the server's replies to
 * them. Each setter gives a command byte followed by its value. The baud rate takes four bytes and
 * every other value takes one. The code mappers turn LineSettings values into option values, and
 * they also serve to compare a server's answers with what was asked. parseReply reverses the
 * server's offset and checks the value's length.
 */
#include "serial/ComPortOption.h"

namespace ComPortOption {

namespace {

// Two-byte payload: command code, then a one-byte value.
QByteArray withByte(quint8 command, quint8 value) {
    const char bytes[] = {char(command), char(value)};
    return QByteArray(bytes, sizeof bytes);
}

} // namespace

// The rate goes most significant byte first; 9600 (0x2580) gives 1, 0x00, 0x00, 0x25, 0x80.
QByteArray setBaudRate(quint32 baud) {
    const char bytes[] = {char(SetBaudRate), char(baud >> 24), char(baud >> 16), char(baud >> 8),
                          char(baud)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray setDataSize(int bits) {
    return withByte(SetDataSize, quint8(bits));
}

QByteArray setParityNone() {
    return withByte(SetParity, ParityNone);
}

// None and any value outside the listed cases fall out of the switch to ParityNone.
quint8 parityCode(LineSettings::Parity parity) {
    switch (parity) {
    case LineSettings::Parity::Odd:
        return ParityOdd;
    case LineSettings::Parity::Even:
        return ParityEven;
    case LineSettings::Parity::Mark:
        return ParityMark;
    case LineSettings::Parity::Space:
        return ParitySpace;
    case LineSettings::Parity::None:
        break;
    }
    return ParityNone;
}

QByteArray setParity(LineSettings::Parity parity) {
    return withByte(SetParity, parityCode(parity));
}

quint8 flowControlCode(LineSettings::FlowControl flow) {
    switch (flow) {
    case LineSettings::FlowControl::XonXoff:
        return FlowXonXoff;
    case LineSettings::FlowControl::RtsCts:
        return FlowHardware;
    case LineSettings::FlowControl::None:
        break;
    }
    return FlowNone;
}

QByteArray setFlowControl(LineSettings::FlowControl flow) {
    return withByte(SetControl, flowControlCode(flow));
}

// Flow-control values are 1 to 3; output-line values (8 to 12) and 0 fall outside and give false.
bool isFlowControlValue(quint32 value) {
    return value >= FlowNone && value <= FlowHardware;
}

// Two, and anything not listed, ends as StopTwo.
quint8 stopSizeCode(LineSettings::StopBits stopBits) {
    switch (stopBits) {
    case LineSettings::StopBits::One:
        return StopOne;
    case LineSettings::StopBits::OneAndHalf:
        return StopOneAndHalf;
    case LineSettings::StopBits::Two:
        break;
    }
    return StopTwo;
}

QByteArray setStopSize(LineSettings::StopBits stopBits) {
    return withByte(SetStopSize, stopSizeCode(stopBits));
}

QByteArray setControl(quint8 value) {
    return withByte(SetControl, value);
}

QByteArray setModemStateMask(quint8 mask) {
    return withByte(SetModemStateMask, mask);
}

// The first byte must be above 100, so a byte of 100 or less is refused; {101, 0, 0, 0x25, 0x80}
// gives command 1 with value 9600, and {107, 0x30} gives NotifyModemState with 0x30.
std::optional<Reply> parseReply(QByteArrayView payload) {
    if (payload.isEmpty() || quint8(payload[0]) <= ServerOffset)
        return std::nullopt;
    const quint8 command = quint8(payload[0]) - ServerOffset;
    const QByteArrayView value = payload.sliced(1);
    if (command == SetBaudRate) {
        if (value.size() != 4)
            return std::nullopt;
        quint32 baud = 0;
        // Folds the four bytes in network order, shifting earlier bytes up.
        for (const char c : value)
            baud = (baud << 8) | quint8(c);
        return Reply{command, baud};
    }
    if (value.size() != 1)
        return std::nullopt;
    return Reply{command, quint8(value[0])};
}

} // namespace ComPortOption
