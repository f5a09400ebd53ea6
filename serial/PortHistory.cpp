/*
 * Builds and reads the per-number records kept in the Assigned and LastPresent sections of the
 * ports file, keyed "COM" plus the number. The static builders only make entries for the caller to
 * store, while each lookup reads the file again.
 */
#include "serial/PortHistory.h"

#include "settings/ProfileFile.h"

namespace {

QString keyOf(int n) {
    return QStringLiteral("COM%1").arg(n);
}

} // namespace

PortHistory::PortHistory(QString portsIniPath) : portsIniPath_(std::move(portsIniPath)) {}

ProfileFile::Entry PortHistory::assigned(int n, const QString& path) {
    return {AssignedSection, keyOf(n), path};
}

ProfileFile::Entry PortHistory::present(int n, const QDateTime& when) {
    return {LastPresentSection, keyOf(n), when.toUTC().toString(Qt::ISODate)};
}

bool PortHistory::isAssigned(int n, const QString& mappedPath) const {
    // An empty mapped path is never counted as assigned, whatever the Assigned section holds.
    return !mappedPath.isEmpty() &&
           ReadSetting(portsIniPath_, AssignedSection, keyOf(n), QString()) == mappedPath;
}

QDateTime PortHistory::lastPresent(int n) const {
    return QDateTime::fromString(
        ReadSetting(portsIniPath_, LastPresentSection, keyOf(n), QString()), Qt::ISODate);
}
