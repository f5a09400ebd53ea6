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

    for (const std::optional<quint8>& byte : readSendLine(replyBytes)) {
        if (!byte) {
            log.report(ReportingPlaces::GetCom3, hexConversionFailure());
            ++outcome.failures;
            continue;
        }
        if (const std::optional<Failure> failure =
                port2.output(QByteArray(1, static_cast<char>(*byte)))) {
            log.report(ReportingPlaces::GetCom3, *failure);
            ++outcome.failures;
            continue;
        }
        ++outcome.bytesWritten;
    }
    return outcome;
}
