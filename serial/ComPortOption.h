#pragma once

#include "serial/LineSettings.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The telnet COM-PORT-OPTION (RFC 2217): what a client sends to set the line
// of the server's serial port, and what the server answers. Payloads only;
// Telnet::subnegotiation() frames them.
namespace ComPortOption {

inline constexpr quint8 Option = 44;

// Client commands; the server answers each with its code + 100.
enum Command : quint8 {
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    SetControl = 5,
    NotifyLineState = 6,
    NotifyModemState = 7,
    SetModemStateMask = 11,
};
inline constexpr quint8 ServerOffset = 100;

// SET-PARITY values.
inline constexpr quint8 ParityNone = 1;
inline constexpr quint8 ParityOdd = 2;
inline constexpr quint8 ParityEven = 3;
inline constexpr quint8 ParityMark = 4;
inline constexpr quint8 ParitySpace = 5;
// SET-STOPSIZE values; 1.5 has a code of its own.
inline constexpr quint8 StopOne = 1;
inline constexpr quint8 StopTwo = 2;
inline constexpr quint8 StopOneAndHalf = 3;
// SET-CONTROL values of the flow control; the same command switches the
// output lines with the values below them.
inline constexpr quint8 FlowNone = 1;
inline constexpr quint8 FlowXonXoff = 2;
inline constexpr quint8 FlowHardware = 3;
// SET-CONTROL values of the output lines.
inline constexpr quint8 DtrOn = 8;
inline constexpr quint8 DtrOff = 9;
inline constexpr quint8 RtsOn = 11;
inline constexpr quint8 RtsOff = 12;
// Modem state bits (NOTIFY-MODEMSTATE): the lines and their change flags.
inline constexpr quint8 CdBit = 0x80;
inline constexpr quint8 DsrBit = 0x20;
inline constexpr quint8 CtsBit = 0x10;
inline constexpr quint8 CdDelta = 0x08;
inline constexpr quint8 DsrDelta = 0x02;
inline constexpr quint8 CtsDelta = 0x01;
// The lines the window shows, and their changes; ring is left out.
inline constexpr quint8 WatchedModemState = CdBit | DsrBit | CtsBit | CdDelta | DsrDelta | CtsDelta;

QByteArray setBaudRate(quint32 baud);
QByteArray setDataSize(int bits);
QByteArray setParityNone();
QByteArray setParity(LineSettings::Parity parity);
QByteArray setFlowControl(LineSettings::FlowControl flow);
QByteArray setStopSize(LineSettings::StopBits stopBits);
QByteArray setControl(quint8 value);
QByteArray setModemStateMask(quint8 mask);

quint8 stopSizeCode(LineSettings::StopBits stopBits);
quint8 parityCode(LineSettings::Parity parity);
quint8 flowControlCode(LineSettings::FlowControl flow);
// True for the SET-CONTROL values that answer a flow-control request, false
// for those of the output lines.
bool isFlowControlValue(quint32 value);

// A server message: the client command it answers (code − 100) and its value;
// the 4-byte baud rate is read in network order. Nothing for a payload that is
// no server message or has a value of the wrong length.
struct Reply {
    quint8 command = 0;
    quint32 value = 0;
};
std::optional<Reply> parseReply(QByteArrayView payload);

} // namespace ComPortOption
