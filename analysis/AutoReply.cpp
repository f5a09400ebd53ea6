/*
 * Holds the auto-reply steps: replyTriggerMatches tests whether a packet's text starts with the
 * trigger, and Get_COM3 sends the reply text on port 2 through LineSender, copying its byte and
 * failure counts into a ReplyOutcome.
 */
#include "analysis/AutoReply.h"

#include "errorlog/ErrorLog.h"
#include "errorlog/RuntimeFailures.h"
#include "serial/SerialPort.h"

// The empty check is needed because startsWith accepts an empty prefix for any text.
bool replyTriggerMatches(const QString& text1, const QString& trigger) {
    return !trigger.isEmpty() && text1.startsWith(trigger, Qt::CaseSensitive);
}

ReplyOutcome Get_COM3(SerialPort& port2, const ErrorLog& log, const QString& replyBytes,
                      bool hexOptionSelected, const AddedCheck& added) {
    ReplyOutcome outcome;
    if (!hexOptionSelected)
        return outcome;
    outcome.attempted = true;

    // The limit counts characters of the text, not bytes; past it nothing is sent, bytesWritten
    // stays 0 and failures is 1.
    if (replyBytes.size() > maxReplyLength) {
        log.report(ReportingPlaces::GetCom3,
                   Failure{RuntimeFailures::Overflow, QStringLiteral("Overflow")});
        ++outcome.failures;
        return outcome;
    }

    // The same sender as the send lines': a reply goes out whole or not at all.
    const LineSender::HexOutcome sent =
        LineSender(port2, log, ReportingPlaces::GetCom3, added).sendHexLine(replyBytes);
    outcome.bytesWritten = sent.bytesWritten;
    outcome.failures = sent.failures;
    return outcome;
}
