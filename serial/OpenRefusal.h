#pragma once

#include <QString>

// Why a port did not open, as its panel tells the user: a short reason that
// fits the status text, and the whole story for its tool tip.
struct OpenRefusal {
    QString reason;
    QString details;

    bool isEmpty() const { return reason.isEmpty(); }
};

// The causes a serial device gives, in the user's words. `port` is "COM" and
// its number, `device` the path it stands for.
namespace OpenRefusals {

OpenRefusal missing(const QString& port, const QString& device);
// `group` is the group whose members may open the device.
OpenRefusal noAccess(const QString& port, const QString& device, const QString& group);
OpenRefusal busy(const QString& port, const QString& device);
OpenRefusal settingsRefused(const QString& port, const QString& device, const QString& settings);
// A server that closed the connection right after it opened; `words` is what
// it said, if anything.
OpenRefusal closedAtOnce(const QString& port, const QString& address, const QString& words);
// A server whose port another client holds or has taken.
OpenRefusal takenOver(const QString& port, const QString& address, const QString& words);
OpenRefusal other(const QString& port, const QString& device, const QString& systemText);

} // namespace OpenRefusals
