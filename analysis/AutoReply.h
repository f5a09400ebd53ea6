#pragma once

#include "transmit/LineSender.h"

#include <QString>

class ErrorLog;
class SerialPort;

// True when the packet text (hex byte text without the trailing blank) begins
// with the trigger, compared character by character and case-sensitive. The
// trigger may end inside a byte ("0" matches every packet starting 0x). An empty
// trigger never matches.
bool replyTriggerMatches(const QString& text1, const QString& trigger);

// What one reply did on the port.
struct ReplyOutcome {
    bool attempted = false; // false when port 2 was not in the HEX option
    int bytesWritten = 0;
    int failures = 0; // each one written to the error log
};

// Longest reply text that is sent; a longer one logs one record and sends nothing.
constexpr qsizetype maxReplyLength = 32767;

// Sends the reply's hex byte text on port 2, one byte per write, only while the
// port-2 HEX option is selected. A piece that is not hex, or a write that fails,
// is logged under the reply's reporting place and the next piece still goes out.
// Port 2's check, when on, follows the reply's bytes.
ReplyOutcome Get_COM3(SerialPort& port2, const ErrorLog& log, const QString& replyBytes,
                      bool hexOptionSelected, const AddedCheck& added = {});
