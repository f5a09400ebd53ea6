#pragma once

#include <QString>

#include <optional>

// The line format of a port as given by its settings string
// "speed,parity,data bits,stop bits", e.g. "9600,N,8,1".
struct LineSettings {
    enum class StopBits { One, OneAndHalf, Two };
    enum class Parity { None, Even, Odd, Mark, Space };
    // Not part of the settings string: set on the port by itself.
    enum class FlowControl { None, RtsCts, XonXoff };

    qint32 baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;

    // Strict reading: speed is a positive decimal number, parity one of the
    // letters N, E, O, M, S (either case), data bits 5 to 8, stop bits "1",
    // "1.5", "2" or "1,5" (one and a half written with a decimal comma, which
    // makes the string five fields long). Anything else gives nothing.
    static std::optional<LineSettings> parse(const QString& text);

    // The upper-case letter of a parity in the settings string, and back.
    static QChar parityLetter(Parity parity);
    static std::optional<Parity> parityFromLetter(const QString& letter);
};
