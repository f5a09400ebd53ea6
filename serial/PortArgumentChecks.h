#pragma once

#include "errorlog/Failure.h"
#include "serial/PortFailures.h"
#include <QString>
#include <optional>

// The checks every port makes on a new port number or settings text, so that a
// local and a network port refuse the same values with the same records.
namespace PortArgumentChecks {

inline std::optional<Failure> portNumberFailure(int n) {
    if (n < 1 || n > 32767)
        return Failure{PortFailures::InvalidPortNumber,
                       QStringLiteral("Invalid port number %1").arg(n)};
    return std::nullopt;
}

// A new number for a port: refused while the port is open or opening.
inline std::optional<Failure> numberChangeFailure(const QString& portLabel, bool open, int n) {
    if (open)
        return Failure{PortFailures::PortAlreadyOpen,
                       QStringLiteral("%1 is open; its number cannot change").arg(portLabel)};
    return portNumberFailure(n);
}

inline Failure invalidSettings(const QString& settings) {
    return Failure{PortFailures::InvalidPropertyValue,
                   QStringLiteral("Invalid settings \"%1\"").arg(settings)};
}

} // namespace PortArgumentChecks
