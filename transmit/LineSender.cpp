#include "transmit/LineSender.h"

#include "errorlog/ErrorLog.h"
#include "serial/SerialPort.h"
#include "settings/CodePage.h"
#include "transmit/HexCodec.h"

namespace {

// "Invalid procedure call or argument", as the log of the Windows program names it.
Failure notInCodePage() {
    return {5, QStringLiteral("Text holds characters outside the Windows-1251 code page")};
}

} // namespace

void LineSender::sendHexLine(const QString& line) const {
    for (const std::optional<quint8>& byte : readSendLine(line)) {
        if (!byte) {
            log_.report(place_, hexConversionFailure());
            continue;
        }
        sendBytes(QByteArray(1, char(*byte)));
    }
}

bool LineSender::sendText(const QString& text, const QByteArray& lineEnd) const {
    if (!CodePage::canEncode(text)) {
        log_.report(place_, notInCodePage());
        return false;
    }
    sendBytes(CodePage::toBytes(text) + lineEnd);
    return true;
}

void LineSender::sendBytes(const QByteArray& bytes) const {
    if (const std::optional<Failure> failure = port_.output(bytes))
        log_.report(place_, *failure);
}
