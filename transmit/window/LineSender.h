#pragma once

#include "errorlog/ReportingPlaces.h"

#include <QByteArray>
#include <QString>

class ErrorLog;
class SerialPort;

// Writes send lines to a port. Every failing write or token is reported with
// the sender's place and the next one still goes out. A line the port has no
// room for is refused whole, with one record.
class LineSender {
public:
    LineSender(SerialPort& port, const ErrorLog& log, const ReportingPlace& place)
        : port_(port), log_(log), place_(place) {}

    // Hex byte text: one write per byte, in order. A token that is not hex is
    // reported and skipped. An empty line sends nothing. False when the line
    // was refused whole.
    bool sendHexLine(const QString& line) const;
    // The text in Windows-1251 with the line end appended, in one write; the
    // caller has made sure that the code page carries every character. False
    // when the line was refused, so that nothing meant to follow it goes out
    // alone.
    bool sendText(const QString& text, const QByteArray& lineEnd = {}) const;
    void sendBytes(const QByteArray& bytes) const;

private:
    bool fits(const QByteArray& bytes) const;

    SerialPort& port_;
    const ErrorLog& log_;
    const ReportingPlace& place_;
};
