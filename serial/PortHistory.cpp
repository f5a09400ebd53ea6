#include "serial/PortHistory.h"

#include "settings/ProfileFile.h"

namespace {

QString keyOf(int n) {
    return QStringLiteral("COM%1").arg(n);
}

} // namespace

PortHistory::PortHistory(QString portsIniPath) : portsIniPath_(std::move(portsIniPath)) {}

void PortHistory::recordAssigned(int n, const QString& path) const {
    WriteSetting(portsIniPath_, AssignedSection, keyOf(n), path);
}

void PortHistory::recordPresent(int n, const QDateTime& when) const {
    WriteSetting(portsIniPath_, LastPresentSection, keyOf(n), when.toUTC().toString(Qt::ISODate));
}

bool PortHistory::isAssigned(int n, const QString& mappedPath) const {
    return !mappedPath.isEmpty() &&
           ReadSetting(portsIniPath_, AssignedSection, keyOf(n), QString()) == mappedPath;
}

QDateTime PortHistory::lastPresent(int n) const {
    return QDateTime::fromString(
        ReadSetting(portsIniPath_, LastPresentSection, keyOf(n), QString()), Qt::ISODate);
}
