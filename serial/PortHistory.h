#pragma once

#include "settings/ProfileFile.h"

#include <QDateTime>
#include <QString>

// What ports.ini records beside the mappings, so that a number can be given again
// once all twenty are taken: section "Assigned" holds the path the program itself
// gave each number, section "LastPresent" when each mapping was last seen present
// (UTC, ISO 8601). Builds that read only "Ports" ignore both.
class PortHistory {
public:
    static inline const QString AssignedSection = QStringLiteral("Assigned");
    static inline const QString LastPresentSection = QStringLiteral("LastPresent");

    explicit PortHistory(QString portsIniPath);

    // The entries that record them, for the caller to store with its own.
    static ProfileFile::Entry assigned(int n, const QString& path);
    static ProfileFile::Entry present(int n, const QDateTime& when);

    // True when the program gave COMn the path it is mapped to now; a mapping
    // written or edited by hand is not.
    bool isAssigned(int n, const QString& mappedPath) const;

    // When COMn was last present; invalid when never recorded.
    QDateTime lastPresent(int n) const;

private:
    QString portsIniPath_;
};
