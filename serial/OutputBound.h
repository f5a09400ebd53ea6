#pragma once

#include "errorlog/Failure.h"
#include "serial/PortFailures.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The bound on bytes a port holds for a device or server that does not take
// them now (a busy board, a line held by flow control, a slow network): past
// it a send is refused whole, with one record, the same on every port.
namespace OutputBound {

inline constexpr qint64 MaxPendingBytes = 64 * 1024;

// Room left beside the bytes still waiting.
constexpr qint64 room(qint64 waiting) {
    return MaxPendingBytes - waiting;
}

// Why a send is refused: the port is closed, or what goes on the wire does not
// fit beside the bytes still waiting. Nothing when it may go out.
inline std::optional<Failure> refusal(const QString& portLabel, bool open, qint64 waiting,
                                      qint64 wireBytes, qint64 sentBytes) {
    if (!open)
        return Failure{PortFailures::PortNotOpen, QStringLiteral("%1 is not open").arg(portLabel)};
    if (wireBytes > 0 && wireBytes > room(waiting))
        return Failure{PortFailures::WriteFailed,
                       QStringLiteral("%1 is not taking bytes: %2 wait, %3 more refused")
                           .arg(portLabel)
                           .arg(waiting)
                           .arg(sentBytes)};
    return std::nullopt;
}

} // namespace OutputBound
