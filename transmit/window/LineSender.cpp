#include "transmit/window/LineSender.h"

#include "errorlog/ErrorLog.h"
#include "serial/SerialPort.h"
#include "settings/CodePage.h"
#include "transmit/HexCodec.h"

bool LineSender::sendHexLine(const QString& line) const {
    QByteArray bytes;
    for (const std::optional<quint8>& byte : readSendLine(line)) {
        if (byte)
            bytes.append(char(*byte));
        else
            log_.report(place_, hexConversionFailure());
    }
    if (!fits(bytes))
        return false;
    for (const char byte : std::as_const(bytes))
        sendBytes(QByteArray(1, byte));
    return true;
}

bool LineSender::sendText(const QString& text, const QByteArray& lineEnd) const {
    Q_ASSERT(CodePage::canEncode(text));
    const QByteArray bytes = CodePage::toBytes(text) + lineEnd;
    if (!fits(bytes))
        return false;
    sendBytes(bytes);
    return true;
}

// A line goes out whole or not at all: when the device has not taken enough of
// what was sent before, the port refuses the whole line, with one record.
bool LineSender::fits(const QByteArray& bytes) const {
    if (bytes.size() <= port_.outputRoom())
        return true;
    sendBytes(bytes);
    return false;
}

void LineSender::sendBytes(const QByteArray& bytes) const {
    if (const std::optional<Failure> failure = port_.output(bytes))
        log_.report(place_, *failure);
}
