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

inline Failure invalidSettings(const QString& settings) {
    return Failure{PortFailures::InvalidPropertyValue,
                   QStringLiteral("Invalid settings \"%1\"").arg(settings)};
}

} // namespace PortArgumentChecks
