#pragma once

#include <QString>

#include <optional>

// The line format of a port as given by its settings string
// "speed,parity,data bits,stop bits", e.g. "9600,N,8,1".
struct LineSettings {
    enum class StopBits { One, OneAndHalf, Two };

    qint32 baudRate = 9600;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;

    // Strict reading: speed is a positive decimal number, parity must be "N" or "n"
    // (no parity is the only format offered), data bits 5 to 8, stop bits "1",
    // "1.5", "2" or "1,5" (one and a half written with a decimal comma, which
    // makes the string five fields long). Anything else gives nothing.
    static std::optional<LineSettings> parse(const QString& text);
};
