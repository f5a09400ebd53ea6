/*
 * Turns send lines into bytes for a serial port. AddedCheck reads the port's packet options to
 * pick the frame check, if any, that is appended to hex lines and to text lines. LineSender builds
 * the bytes, appends that check, lets refuseWhole decide whether the port has room and then
 * writes. Hex lines go out one byte per write and report each bad token and each failing write to
 * the error log. Text lines go out in a single write.
 */
#include "transmit/LineSender.h"

#include "codecs/CodePage.h"
#include "codecs/HexCodec.h"
#include "errorlog/ErrorLog.h"
#include "serial/PortPacketOptions.h"
#include "serial/SerialPort.h"

AddedCheck AddedCheck::of(const PortPacketOptions& options) {
    AddedCheck added;
    // With the check off both stay empty, whatever checkAsciiLines says.
    if (!options.checkOn)
        return added;
    added.hexLines = options.check;
    if (options.checkAsciiLines)
        added.textLines = options.check;
    return added;
}

LineSender::HexOutcome LineSender::sendHexLine(const QString& line) const {
    HexOutcome outcome;
    QByteArray bytes;
    for (const std::optional<quint8>& byte : readSendLine(line)) {
        if (byte) {
            bytes.append(char(*byte));
            continue;
        }
        log_.report(place_, hexConversionFailure());
        ++outcome.failures;
    }
    // The check covers only the bytes that converted; a line with no good token gets no check.
    if (added_.hexLines && !bytes.isEmpty())
        bytes += checkBytes(*added_.hexLines, bytes);
    // A refused line counts all its bytes as written if the port wrote it after all, otherwise one
    // failure.
    if (const std::optional<bool> written = refuseWhole(bytes)) {
        outcome.taken = false;
        if (*written)
            outcome.bytesWritten += int(bytes.size());
        else
            ++outcome.failures;
        return outcome;
    }
    for (const char byte : std::as_const(bytes)) {
        if (sendBytes(QByteArray(1, byte)))
            ++outcome.bytesWritten;
        else
            ++outcome.failures;
    }
    return outcome;
}

bool LineSender::sendText(const QString& text, const QByteArray& lineEnd) const {
    Q_ASSERT(CodePage::canEncode(text));
    QByteArray bytes = CodePage::toBytes(text);
    if (added_.textLines)
        bytes += checkBytes(*added_.textLines, bytes);
    bytes += lineEnd;
    // Any value from refuseWhole, even a write that succeeded, makes the text count as refused.
    if (refuseWhole(bytes))
        return false;
    return sendBytes(bytes);
}

// A line goes out whole or not at all: when the device has not taken enough of
// what was sent before, the port refuses the whole line, with one record.
std::optional<bool> LineSender::refuseWhole(const QByteArray& bytes) const {
    if (port_.roomTaken(bytes) <= port_.outputRoom())
        return std::nullopt;
    return sendBytes(bytes);
}

bool LineSender::sendBytes(const QByteArray& bytes) const {
    const std::optional<Failure> failure = port_.output(bytes);
    if (failure)
        log_.report(place_, *failure);
    // The failure has already been reported when this is false.
    return !failure;
}
