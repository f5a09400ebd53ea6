#pragma once

#include <QString>

#include <optional>

// A port on another machine, as ports.ini names it in place of a device path:
// "rfc2217://host:port" (telnet with the COM-port control option) or
// "tcp://host:port" (bytes only). The host is a name, an IPv4 address or an
// IPv6 address in brackets.
struct NetworkAddress {
    enum class Kind { Rfc2217, RawTcp };

    Kind kind = Kind::RawTcp;
    QString host; // without brackets
    quint16 port = 0;

    friend bool operator==(const NetworkAddress&, const NetworkAddress&) = default;

    // Nothing when the text is no such address (a device path, a malformed
    // host, a port outside 1 to 65535).
    static std::optional<NetworkAddress> parse(const QString& text);
    // Whether the text is meant as a network address, well formed or not.
    static bool looksLikeOne(const QString& text);
};
