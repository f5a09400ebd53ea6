#include "analysis/AutoReply.h"

#include "errorlog/ErrorLog.h"
#include "serial/SerialPort.h"
#include "transmit/HexCodec.h"

bool replyTriggerMatches(const QString& text1, const QString& trigger) {
    return !trigger.isEmpty() && text1.startsWith(trigger, Qt::CaseSensitive);
}

ReplyOutcome Get_COM3(SerialPort& port2, const ErrorLog& log, const QString& replyBytes,
                      bool hexOptionSelected) {
    ReplyOutcome outcome;
    if (!hexOptionSelected)
        return outcome;
    outcome.attempted = true;

    if (replyBytes.size() > maxReplyLength) {
        log.report(ReportingPlaces::GetCom3, Failure{6, QStringLiteral("Overflow")});
        ++outcome.failures;
        return outcome;
    }

    QByteArray bytes;
    for (const std::optional<quint8>& byte : readSendLine(replyBytes)) {
        if (byte) {
            bytes.append(static_cast<char>(*byte));
            continue;
        }
        log.report(ReportingPlaces::GetCom3, hexConversionFailure());
        ++outcome.failures;
    }
    // A reply goes out whole or not at all: without room for all of it, the
    // port's refusal of the whole reply is the one record.
    if (bytes.size() > port2.outputRoom()) {
        if (const std::optional<Failure> failure = port2.output(bytes)) {
            log.report(ReportingPlaces::GetCom3, *failure);
            ++outcome.failures;
        } else {
            outcome.bytesWritten += int(bytes.size());
        }
        return outcome;
    }
    for (const char byte : std::as_const(bytes)) {
        if (const std::optional<Failure> failure = port2.output(QByteArray(1, byte))) {
            log.report(ReportingPlaces::GetCom3, *failure);
            ++outcome.failures;
            continue;
        }
        ++outcome.bytesWritten;
    }
    return outcome;
}
