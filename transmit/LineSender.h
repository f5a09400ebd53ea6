#pragma once

#include "codecs/FrameCheck.h"
#include "errorlog/Failure.h"
#include "errorlog/ReportingPlaces.h"
#include "errorlog/RuntimeFailures.h"

#include <QByteArray>
#include <QString>

#include <optional>

class ErrorLog;
class SerialPort;
struct PortPacketOptions;

// What a caller reports when HexToDec fails.
inline Failure hexConversionFailure() {
    return {RuntimeFailures::TypeMismatch, QStringLiteral("Type mismatch")};
}

// The check a port appends to the lines it sends: to every hex line when its
// check is on, to text lines only when the user asked for that too.
struct AddedCheck {
    std::optional<FrameCheck> hexLines;
    std::optional<FrameCheck> textLines;

    static AddedCheck of(const PortPacketOptions& options);
};

// Writes send lines to a port. Every failing write or token is reported with
// the sender's place and the next one still goes out. A line the port has no
// room for is refused whole, with one record.
class LineSender {
public:
    // What became of a hex line.
    struct HexOutcome {
        bool taken = true; // false when the line was refused whole
        int bytesWritten = 0;
        int failures = 0; // records written to the error log
    };

    LineSender(SerialPort& port, const ErrorLog& log, const ReportingPlace& place,
               const AddedCheck& added = {})
        : port_(port), log_(log), place_(place), added_(added) {}

    // Hex byte text: one write per byte, in order, the check's bytes after
    // the line's. A token that is not hex is reported and skipped, and the
    // check covers the bytes that go out. An empty line sends nothing.
    HexOutcome sendHexLine(const QString& line) const;
    // The text in Windows-1251, its check and the line end appended, in one
    // write; the check covers the text, not the line end. The caller has made
    // sure that the code page carries every character. False when the line
    // was refused, so that nothing meant to follow it goes out alone.
    bool sendText(const QString& text, const QByteArray& lineEnd = {}) const;
    // False when the write failed and was reported.
    bool sendBytes(const QByteArray& bytes) const;

private:
    // Nothing when the line, as the port puts it on its way, fits the port's room; otherwise the
    // whole line is handed to the port for its refusal, and whether it was written after all.
    std::optional<bool> refuseWhole(const QByteArray& bytes) const;

    SerialPort& port_;
    const ErrorLog& log_;
    const ReportingPlace& place_;
    AddedCheck added_;
};
