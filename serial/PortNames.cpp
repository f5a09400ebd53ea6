#include "serial/PortNames.h"

#include "serial/NetworkAddress.h"
#include "settings/ProfileFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QString keyOf(int n) {
    return QStringLiteral("COM%1").arg(n);
}

// Links are compared by what they point at, so that a device mapped through a
// link and seen again by its system location is recognised.
QString resolved(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

// A network address counts as present without any connection, as a device
// counts without being opened; a malformed one is never present.
bool isPresent(const QString& path) {
    if (path.isEmpty())
        return false;
    if (NetworkAddress::looksLikeOne(path))
        return NetworkAddress::parse(path).has_value();
    return QFileInfo::exists(path);
}

} // namespace

PortNames::PortNames(QString portsIniPath)
    : PortNames(std::move(portsIniPath), [] { return detectSystemDevices(); }) {}

PortNames::PortNames(QString portsIniPath, Detector detector, QString stableLinkFolder)
    : portsIniPath_(std::move(portsIniPath)), detector_(std::move(detector)),
      stableLinkFolder_(std::move(stableLinkFolder)), history_(portsIniPath_) {}

QString PortNames::devicePath(int n) const {
    if (n < FirstNumber || n > LastNumber)
        return {};
    return ReadSetting(portsIniPath_, Section, keyOf(n), QString());
}

int PortNames::PortPresent(int n) const {
    return isPresent(devicePath(n)) ? 1 : 0;
}

QStringList PortNames::scan() {
    QStringList devices = detector_ ? detector_() : QStringList();
    devices.sort();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Everything the scan records goes to the file in one write at its end.
    QList<ProfileFile::Entry> records = presentRecords(now);
    QList<int> given;

    QList<int> freeNumbers;
    QSet<QString> mapped;
    for (int n = FirstNumber; n <= LastNumber; ++n) {
        const QString path = devicePath(n);
        if (path.isEmpty())
            freeNumbers.append(n);
        else
            mapped.insert(resolved(path));
    }

    for (const QString& device : std::as_const(devices)) {
        if (device.isEmpty() || mapped.contains(resolved(device)))
            continue;
        const int n = freeNumbers.isEmpty() ? longestAbsentNumber(given) : freeNumbers.takeFirst();
        if (n == 0)
            break;
        const QString path = stablePathOf(device);
        records.append({Section, keyOf(n), path});
        records.append(PortHistory::assigned(n, path));
        records.append(PortHistory::present(n, now));
        given.append(n);
        mapped.insert(resolved(device));
    }
    ProfileFile::writeAll(portsIniPath_, records);
    return presentNames();
}

QList<ProfileFile::Entry> PortNames::presentRecords(const QDateTime& now) const {
    QList<ProfileFile::Entry> records;
    for (int n = FirstNumber; n <= LastNumber; ++n) {
        if (PortPresent(n) == 1)
            records.append(PortHistory::present(n, now));
    }
    return records;
}

// Only a number the program gave itself is taken back; an unrecorded time counts
// as the longest absence, a tie goes to the lowest number; a number given in
// this scan is not free. 0 when none is free.
int PortNames::longestAbsentNumber(const QList<int>& given) const {
    int chosen = 0;
    QDateTime chosenSeen;
    for (int n = FirstNumber; n <= LastNumber; ++n) {
        if (PortPresent(n) == 1 || !history_.isAssigned(n, devicePath(n)) || kept_.contains(n) ||
            given.contains(n))
            continue;
        const QDateTime seen = history_.lastPresent(n);
        if (chosen == 0 || (chosenSeen.isValid() && (!seen.isValid() || seen < chosenSeen))) {
            chosen = n;
            chosenSeen = seen;
        }
    }
    return chosen;
}

QStringList PortNames::presentNames() const {
    QStringList names;
    for (int n = FirstNumber; n <= LastNumber; ++n) {
        if (PortPresent(n) == 1)
            names.append(keyOf(n));
    }
    return names;
}

QStringList PortNames::detectSystemDevices(const QString& ttyClassFolder) {
    QStringList locations;
    const QDir folder(ttyClassFolder);
    const QStringList ttys = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& tty : ttys) {
        // Virtual consoles and pseudo-terminals have no driver behind them.
        const QFileInfo driver(folder.filePath(tty + "/device/driver"));
        if (!driver.exists())
            continue;
        if (QFileInfo(driver.symLinkTarget()).fileName() == u"serial8250") {
            QFile type(folder.filePath(tty + "/type"));
            if (!type.open(QIODevice::ReadOnly) || type.readAll().trimmed() == "0")
                continue;
        }
        // sysfs writes a "/" of the device name as "!".
        locations.append("/dev/" + QString(tty).replace(u'!', u'/'));
    }
    return locations;
}

// Device nodes such as /dev/ttyUSB0 are numbered in plug-in order; the links
// named after the adapter stay the same, so the number follows the adapter.
QString PortNames::stablePathOf(const QString& systemLocation) const {
    const QString target = resolved(systemLocation);
    QDir folder(stableLinkFolder_);
    const QStringList links = folder.entryList(QDir::Files | QDir::System, QDir::Name);
    for (const QString& link : links) {
        const QString linkPath = folder.filePath(link);
        if (QFileInfo(linkPath).isSymLink() && resolved(linkPath) == target)
            return linkPath;
    }
    return systemLocation;
}
