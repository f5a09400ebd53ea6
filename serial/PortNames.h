#pragma once

#include "serial/PortHistory.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The names "COM" + n that the port lists offer, and the device each stands
// for. The mapping lives in "ports.ini" beside the program, section "Ports",
// keys "COM1" to "COM20", so that a device keeps its number from run to run and
// the user can edit it between runs. Once all twenty are taken, a new device gets
// the number of the device the program named that has been absent longest. A key
// may also name a port on another machine, "rfc2217://host:port" or
// "tcp://host:port".
class PortNames {
public:
    // System locations of the serial devices present, found without opening any.
    using Detector = std::function<QStringList()>;

    static constexpr int FirstNumber = 1;
    static constexpr int LastNumber = 20;
    static inline const QString Section = QStringLiteral("Ports");
    static inline const QString DefaultStableLinkFolder = QStringLiteral("/dev/serial/by-id");

    // Detects with detectSystemDevices().
    explicit PortNames(QString portsIniPath);
    // The detector and the folder of stable links can be given by tests.
    PortNames(QString portsIniPath, Detector detector,
              QString stableLinkFolder = DefaultStableLinkFolder);

    // The device path or network address COMn is mapped to; empty when
    // unmapped or n is outside 1 to 20.
    QString devicePath(int n) const;

    // 1 when COMn is mapped to a path that exists or to a well-formed network
    // address, else 0; n outside 1 to 20 gives 0. The device is never opened and
    // the address never connected, so a port held open elsewhere counts.
    int PortPresent(int n) const;

    // Records the mappings present now, detects the devices present and gives
    // each one not mapped yet the lowest free number, keyed by a stable path (a
    // link in the stable-link folder that resolves to the device, else its system
    // location), and stores the new entries. With no number free, it takes the
    // number of the absent mapping the program made that was present longest
    // ago; mappings written by hand are kept. Returns presentNames().
    QStringList scan();
    // Numbers a scan never gives to another device: those of ports waiting
    // for their own device to come back.
    void keepNumbers(QList<int> numbers) { kept_ = std::move(numbers); }

    // "COM" + n for every n from 1 to 20 with PortPresent(n) == 1, ascending.
    QStringList presentNames() const;

    static inline const QString DefaultTtyClassFolder = QStringLiteral("/sys/class/tty");

    // The serial devices the kernel lists under its tty class folder, as /dev
    // paths: every tty bound to a driver, except 8250 ports whose UART type is
    // unknown (slots without hardware). Only the class folder is read; no
    // device is opened, unlike QSerialPortInfo, which opens 8250 ports to tell
    // them apart and so would touch the system console.
    static QStringList detectSystemDevices(const QString& ttyClassFolder = DefaultTtyClassFolder);

private:
    QString stablePathOf(const QString& systemLocation) const;
    QList<ProfileFile::Entry> presentRecords(const QDateTime& now) const;
    int longestAbsentNumber(const QList<int>& given) const;

    QString portsIniPath_;
    Detector detector_;
    QString stableLinkFolder_;
    PortHistory history_;
    QList<int> kept_;
};
