/*
 * Tests PortNames, which gives the numbers COM1 to COM20 to device paths and network addresses
 * kept in the [Ports] section of ports.ini. A scan lists the numbers whose target is present and
 * gives each newly found device a number, the devices coming from a Detector function that each
 * test injects. PortHistory reads back the [Assigned] record of the numbers the program chose and
 * the [LastPresent] time of each number. Each test builds ports.ini as CRLF lines in a
 * TempProgramFolder before it constructs PortNames, and the last test points the system detector
 * at a made-up sysfs class tree.
 */
#include "codecs/CodePage.h"
#include "serial/PortNames.h"
#include "settings/ProfileFile.h"
#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <array>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using SeenTimes = QMap<int, QString>;
// Serves both as the file name joined to the folder for PortNames and, in the inotify test, as the
// bare name matched in events.
const QString PortsIni = QStringLiteral("ports.ini");

// A device node stand-in: PortNames only asks whether the path exists.
QString makeDevice(const TempProgramFolder& folder, const QString& name) {
    folder.write(name, QByteArray());
    return folder.file(name);
}

// Lines are joined with CRLF and the file ends with one, then encoded by CodePage::toBytes, the
// same form portsIniIsWindows1251WithCrLf expects PortNames to write.
void writePortsIni(const TempProgramFolder& folder, const QStringList& lines) {
    folder.write(PortsIni, CodePage::toBytes(lines.join(QStringLiteral("\r\n")) + "\r\n"));
}

// The list is captured by value, so every scan by one PortNames sees the same devices, which lets
// tests scan twice and look for a second number.
PortNames::Detector detecting(const QStringList& devices) {
    return [devices] { return devices; };
}

// For tests where only the mappings already in the file matter: no new device can take a number.
PortNames::Detector detectingNothing() {
    return [] { return QStringList(); };
}

// Twenty numbers the program gave to devices that are gone, COMn last present at
// hour n of a day (COM1 longest absent), with the times given in `seen` instead
// ("" leaves the time out), and without the record of the program's own choice
// for the numbers in `handWritten`.
void writeTwentyStaleMappings(const TempProgramFolder& folder, const QMap<int, QString>& seen,
                              const QList<int>& handWritten) {
    // Three sections are built side by side and joined in the order Ports, Assigned, LastPresent.
    QStringList ports{"[Ports]"}, assigned{"[Assigned]"}, lastPresent{"[LastPresent]"};
    for (int n = 1; n <= 20; ++n) {
        const QString key = QStringLiteral("COM%1=").arg(n);
        // The paths gone1 to gone20 are never created, so none is present unless a test makes the
        // file later.
        const QString path = folder.file(QStringLiteral("gone%1").arg(n));
        ports.append(key + path);
        // Only numbers left out of handWritten get an [Assigned] line; the tests treat a number
        // without that line as the user's own.
        if (!handWritten.contains(n))
            assigned.append(key + path);
        // The default is hour n of one fixed day, zero-padded to two digits, so COM1 is the
        // earliest and COM20 the latest.
        const QString time =
            seen.value(n, QStringLiteral("2026-06-01T%1:00:00Z").arg(n, 2, 10, QLatin1Char('0')));
        if (!time.isEmpty())
            lastPresent.append(key + time);
    }
    writePortsIni(folder, ports + assigned + lastPresent);
}

} // namespace

class TestPortNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void presentPortsAreListedInAscendingOrder();
    void onlyNumbersOneToTwentyArePresent_data();
    void onlyNumbersOneToTwentyArePresent();
    void aMappedPathThatIsGoneIsNotPresent();
    void networkAddressesArePresentWithoutConnecting();
    void aNewDeviceGetsTheLowestFreeNumberAndKeepsIt();
    void aScanWritesTheFileAtMostOnce_data();
    void aScanWritesTheFileAtMostOnce();
    void aKnownDeviceIsNotMappedTwice();
    void aDeviceIsKeyedByItsStableLink();
    void noNumberIsGivenBeyondTwenty();
    void aNewDeviceTakesTheNumberAbsentLongest_data();
    void aNewDeviceTakesTheNumberAbsentLongest();
    void eachScanRecordsTheMappingsPresent();
    void portsIniIsWindows1251WithCrLf();
    void systemDevicesAreTtysWithHardwareBehind();
};

// COM25 is beyond the twenty numbers and is dropped; the rest come out by number, COM3 before
// COM12, not in text order.
void TestPortNames::presentPortsAreListedInAscendingOrder() {
    TempProgramFolder folder;
    writePortsIni(folder,
                  {"[Ports]", "COM12=" + makeDevice(folder, "pts12"),
                   "COM25=" + makeDevice(folder, "pts25"), "COM3=" + makeDevice(folder, "pts3"),
                   "COM1=" + makeDevice(folder, "pts1")});
    PortNames names(folder.file(PortsIni), detectingNothing());

    const QStringList expected{"COM1", "COM3", "COM12"};
    QCOMPARE(names.presentNames(), expected);
    // Without new devices a scan returns the same list as presentNames.
    QCOMPARE(names.scan(), expected);
    QCOMPARE(names.devicePath(12), folder.file("pts12"));
}

// The edges of the range, 0, 1, 20, 21 and a negative number, plus 25 well past it; present is 1
// or 0 as PortPresent reports it.
void TestPortNames::onlyNumbersOneToTwentyArePresent_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("present");

    QTest::newRow("COM0") << 0 << 0;
    QTest::newRow("COM1") << 1 << 1;
    QTest::newRow("COM20") << 20 << 1;
    QTest::newRow("COM21") << 21 << 0;
    QTest::newRow("COM25") << 25 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestPortNames::onlyNumbersOneToTwentyArePresent() {
    QFETCH(int, number);
    QFETCH(int, present);

    TempProgramFolder folder;
    const QString device = makeDevice(folder, "pts");
    // Every line points at the one existing device, so only the number decides what is present.
    writePortsIni(folder, {"[Ports]", "COM0=" + device, "COM-1=" + device, "COM1=" + device,
                           "COM20=" + device, "COM21=" + device, "COM25=" + device});
    PortNames names(folder.file(PortsIni), detectingNothing());

    QCOMPARE(names.PortPresent(number), present);
    // A number outside 1 to 20 has no device path either, though its line is in the file.
    QCOMPARE(names.devicePath(number).isEmpty(), present == 0);
}

void TestPortNames::aMappedPathThatIsGoneIsNotPresent() {
    TempProgramFolder folder;
    writePortsIni(folder, {"[Ports]", "COM2=" + makeDevice(folder, "ttyUSB0"),
                           "COM4=" + makeDevice(folder, "ttyUSB1")});
    PortNames names(folder.file(PortsIni), detectingNothing());
    QCOMPARE(names.presentNames(), QStringList({"COM2", "COM4"}));

    // Removing the file stands for unplugging the device after the first listing.
    QVERIFY(QFile::remove(folder.file("ttyUSB0")));

    QCOMPARE(names.PortPresent(2), 0);
    QCOMPARE(names.scan(), QStringList({"COM4"}));
    // The number stays reserved for the device when it comes back.
    QCOMPARE(names.devicePath(2), folder.file("ttyUSB0"));
}

// Listed from the text alone: nothing listens at these addresses. A scan keeps
// their numbers and gives new devices the free ones.
void TestPortNames::networkAddressesArePresentWithoutConnecting() {
    TempProgramFolder folder;
    // COM4 has no port, COM5 an unclosed bracket and COM6 a port above 65535, so only COM1 to COM3
    // are listed; the host names are never looked up.
    writePortsIni(folder, {"[Ports]", "COM1=rfc2217://192.0.2.1:2001", "COM2=tcp://[::1]:1",
                           "COM3=tcp://nowhere.invalid:4001", "COM4=rfc2217://no-port",
                           "COM5=tcp://[::1:4001", "COM6=rfc2217://host:70000"});
    const QString added = makeDevice(folder, "ttyUSB0");
    PortNames names(folder.file(PortsIni), detecting({added}));
    QCOMPARE(names.presentNames(), QStringList({"COM1", "COM2", "COM3"}));
    QCOMPARE(names.devicePath(2), QStringLiteral("tcp://[::1]:1"));
    // COM4 to COM6 are not present, but their lines still hold those numbers, so the lowest free
    // number for the new device is 7.
    QCOMPARE(names.scan(), QStringList({"COM1", "COM2", "COM3", "COM7"}));
    QCOMPARE(names.devicePath(1), QStringLiteral("rfc2217://192.0.2.1:2001"));
}

void TestPortNames::aNewDeviceGetsTheLowestFreeNumberAndKeepsIt() {
    TempProgramFolder folder;
    // COM1's device is unplugged: its number stays taken.
    writePortsIni(folder,
                  {"[Ports]", "COM1=" + folder.file("gone"), "COM3=" + makeDevice(folder, "pts3")});
    const QString added = makeDevice(folder, "ttyACM0");
    {
        PortNames names(folder.file(PortsIni), detecting({added}));
        // COM1 is held by the unplugged device and COM3 by pts3, so the new device gets 2.
        QCOMPARE(names.scan(), QStringList({"COM2", "COM3"}));
    }

    PortNames restarted(folder.file(PortsIni), detectingNothing());
    QCOMPARE(restarted.devicePath(2), added);
    QCOMPARE(restarted.presentNames(), QStringList({"COM2", "COM3"}));
    QCOMPARE(restarted.devicePath(1), folder.file("gone"));
}

void TestPortNames::aKnownDeviceIsNotMappedTwice() {
    TempProgramFolder folder;
    const QString known = makeDevice(folder, "pts3");
    writePortsIni(folder, {"[Ports]", "COM3=" + known});
    const QString added = makeDevice(folder, "ttyUSB0");
    // The detector reports the already mapped pts3 beside a new device.
    PortNames names(folder.file(PortsIni), detecting({added, known}));

    // pts3 keeps COM3 and the new device gets COM1; the second scan gives the same answer, so
    // nothing was mapped twice.
    QCOMPARE(names.scan(), QStringList({"COM1", "COM3"}));
    QCOMPARE(names.scan(), QStringList({"COM1", "COM3"}));
    QCOMPARE(names.devicePath(1), added);
    // COM2 stays free: a second number for either device would have landed there.
    QCOMPARE(names.devicePath(2), QString());
}

void TestPortNames::aDeviceIsKeyedByItsStableLink() {
    TempProgramFolder folder;
    const QString device = makeDevice(folder, "ttyUSB0");
    const QString other = makeDevice(folder, "ttyUSB1");
    QVERIFY(QDir(folder.path()).mkdir("by-id"));
    const QString link = folder.file("by-id/usb-Adapter_A1B2-if00-port0");
    QVERIFY(QFile::link(device, link));
    // The third argument is the folder of stable links; a detected device that a link in it
    // resolves to is stored under the link's path.
    PortNames names(folder.file(PortsIni), detecting({device, other}), folder.file("by-id"));

    QCOMPARE(names.scan(), QStringList({"COM1", "COM2"}));
    QCOMPARE(names.devicePath(1), link);
    // other has no link, so it is stored under its own path.
    QCOMPARE(names.devicePath(2), other);

    // Seen again by its system location, the device is recognised through the link.
    QCOMPARE(names.scan(), QStringList({"COM1", "COM2"}));
    // The detector still reports the system path of ttyUSB0; had it not been matched through the
    // link, it would have been given COM3.
    QCOMPARE(names.devicePath(3), QString());
}

void TestPortNames::noNumberIsGivenBeyondTwenty() {
    TempProgramFolder folder;
    QStringList lines{"[Ports]"};
    // The folder holds files named 1 to 20, one present device for each number.
    for (int n = 1; n <= 20; ++n)
        lines.append(QStringLiteral("COM%1=").arg(n) + makeDevice(folder, QString::number(n)));
    writePortsIni(folder, lines);
    PortNames names(folder.file(PortsIni), detecting({makeDevice(folder, "ttyUSB9")}));

    QCOMPARE(names.scan().size(), 20);
    // The twenty-first device gets no number, and ports.ini is not rewritten to mention it.
    QVERIFY(!folder.read(PortsIni).contains("ttyUSB9"));
}

void TestPortNames::aScanWritesTheFileAtMostOnce_data() {
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("newDevices");
    QTest::addColumn<int>("writes");
    // A scan with present mappings writes once even without new devices, since it records their
    // last present time, as eachScanRecordsTheMappingsPresent shows; one that finds nothing writes
    // nothing.
    QTest::newRow("three present, two new") << 3 << 2 << 1;
    QTest::newRow("three present") << 3 << 0 << 1;
    QTest::newRow("nothing at all") << 0 << 0 << 0;
}

// Counted as the replacements of ports.ini the kernel reports for its folder.
void TestPortNames::aScanWritesTheFileAtMostOnce() {
    QFETCH(int, present);
    QFETCH(int, newDevices);
    QFETCH(int, writes);
    TempProgramFolder folder;
    QStringList lines{"[Ports]"};
    for (int n = 1; n <= present; ++n)
        lines.append(QStringLiteral("COM%1=%2")
                         .arg(n)
                         .arg(makeDevice(folder, QStringLiteral("mapped%1").arg(n))));
    writePortsIni(folder, lines);
    QStringList added;
    for (int i = 0; i < newDevices; ++i)
        added.append(makeDevice(folder, QStringLiteral("ttyUSB%1").arg(i)));

    // The watch is set up after the test has written ports.ini itself, so only writes made by the
    // scan are counted.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // IN_CLOSE_WRITE catches a file written in place and IN_MOVED_TO one renamed into the folder,
    // so either way of replacing ports.ini is counted.
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(),
                                IN_MOVED_TO | IN_CLOSE_WRITE) >= 0);
    // The temporary PortNames is built, scanned and destroyed in this statement, so everything it
    // writes is queued before the events are read.
    PortNames(folder.file(PortsIni), detecting(added)).scan();

    int replaced = 0;
    alignas(inotify_event) char buffer[16 * 1024];
    // The descriptor is non-blocking, so the loop drains every queued event and stops once read
    // finds nothing left.
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Only events naming ports.ini count; an event with len 0 carries no name and concerns
            // the watched folder itself.
            if (event->len > 0 && QByteArray(event->name) == PortsIni.toUtf8())
                ++replaced;
            // Each record is a fixed header followed by len bytes of name, padding included, so
            // the next record starts past both.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    QCOMPARE(replaced, writes);
}

void TestPortNames::aNewDeviceTakesTheNumberAbsentLongest_data() {
    // seen overrides the default times, handWritten drops [Assigned] lines, edited rewrites a path
    // afterwards, present creates a number's device file, and expected lists the numbers the new
    // devices get, in their order.
    QTest::addColumn<SeenTimes>("seen");
    QTest::addColumn<QList<int>>("handWritten");
    QTest::addColumn<QList<int>>("edited");
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<int>("newDevices");
    QTest::addColumn<QList<int>>("expected");

    const QString earlier = QStringLiteral("2026-05-01T00:00:00Z");
    const QString later = QStringLiteral("2026-05-02T00:00:00Z");
    QList<int> all;
    for (int n = 1; n <= 20; ++n)
        all.append(n);

    // COM7 is given a time before every default time, so it has been absent longest.
    QTest::newRow("absent longest") << SeenTimes{{7, earlier}} << QList<int>{} << QList<int>{}
                                    << QList<int>{} << 1 << QList<int>{7};
    // The two devices take 7 and then 12, since the time for 12 is later than the time for 7 but
    // still before the defaults.
    QTest::newRow("two devices, the two longest")
        << SeenTimes{{12, later}, {7, earlier}} << QList<int>{} << QList<int>{} << QList<int>{} << 2
        << QList<int>{7, 12};
    // An empty time leaves COM9 without a [LastPresent] line, which ranks before any recorded
    // time, even the early one of COM7.
    QTest::newRow("time never recorded counts as longest")
        << SeenTimes{{7, earlier}, {9, ""}} << QList<int>{} << QList<int>{} << QList<int>{} << 1
        << QList<int>{9};
    QTest::newRow("unreadable time counts as longest")
        << SeenTimes{{7, earlier}, {9, "yesterday"}} << QList<int>{} << QList<int>{} << QList<int>{}
        << 1 << QList<int>{9};
    // COM4 and COM15 share one time before the defaults; the lower number wins.
    QTest::newRow("a tie goes to the lower number")
        << SeenTimes{{15, earlier}, {4, earlier}} << QList<int>{} << QList<int>{} << QList<int>{}
        << 1 << QList<int>{4};
    // COM7 and COM1 have no [Assigned] line, so both are kept; of the rest, COM2 has the earliest
    // default time.
    QTest::newRow("a mapping written by hand is kept")
        << SeenTimes{{7, earlier}} << QList<int>{7, 1} << QList<int>{} << QList<int>{} << 1
        << QList<int>{2};
    // Rewriting the path of COM7 makes it differ from its [Assigned] record, so it is kept and
    // COM1, next absent longest, is taken.
    QTest::newRow("a mapping edited by hand is kept")
        << SeenTimes{{7, earlier}} << QList<int>{} << QList<int>{7} << QList<int>{} << 1
        << QList<int>{1};
    // The device file gone7 exists, so COM7 is present and kept, and COM1 is taken instead.
    QTest::newRow("a mapping present is kept")
        << SeenTimes{{7, earlier}} << QList<int>{} << QList<int>{} << QList<int>{7} << 1
        << QList<int>{1};
    // No number has an [Assigned] line and all twenty are mapped, so the new device gets nothing
    // and the file is left alone.
    QTest::newRow("all written by hand: no name")
        << SeenTimes{} << all << QList<int>{} << QList<int>{} << 1 << QList<int>{};
}

void TestPortNames::aNewDeviceTakesTheNumberAbsentLongest() {
    QFETCH(SeenTimes, seen);
    QFETCH(QList<int>, handWritten);
    QFETCH(QList<int>, edited);
    QFETCH(QList<int>, present);
    QFETCH(int, newDevices);
    QFETCH(QList<int>, expected);

    TempProgramFolder folder;
    writeTwentyStaleMappings(folder, seen, handWritten);
    const QString ini = folder.file(PortsIni);
    // WriteSetting changes only the [Ports] path; the [Assigned] line still names the old goneN
    // path.
    for (int n : std::as_const(edited))
        WriteSetting(ini, "Ports", QStringLiteral("COM%1").arg(n), folder.file("edited"));
    for (int n : std::as_const(present))
        makeDevice(folder, QStringLiteral("gone%1").arg(n));
    QStringList added;
    for (int i = 0; i < newDevices; ++i)
        added.append(makeDevice(folder, QStringLiteral("ttyUSB%1").arg(i)));
    const QByteArray before = folder.read(PortsIni);
    // Set one second before now, so that a stored time holding only whole seconds still compares
    // as not before the start.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);

    PortNames names(ini, detecting(added));
    QStringList expectedNames;
    // The expected names are every number given out plus every present one, in ascending order as
    // scan lists them.
    for (int n = 1; n <= 20; ++n) {
        if (expected.contains(n) || present.contains(n))
            expectedNames.append(QStringLiteral("COM%1").arg(n));
    }
    QCOMPARE(names.scan(), expectedNames);

    const PortHistory history(ini);
    // The i-th new device takes the i-th expected number, and PortHistory must record it as
    // assigned and as seen during this run.
    for (int i = 0; i < expected.size(); ++i) {
        const int n = expected[i];
        QCOMPARE(names.devicePath(n), added[i]);
        QVERIFY(history.isAssigned(n, added[i]));
        QVERIFY(history.lastPresent(n) >= start);
    }
    for (int n = 1; n <= 20; ++n) {
        if (expected.contains(n))
            continue;
        // Every other number keeps its old path, an edited one included.
        const QString kept = folder.file(edited.contains(n) ? QStringLiteral("edited")
                                                            : QStringLiteral("gone%1").arg(n));
        QCOMPARE(names.devicePath(n), kept);
    }
    if (expected.isEmpty())
        QCOMPARE(folder.read(PortsIni), before);

    // A later run keeps the new names and gives no device a second one.
    PortNames restarted(ini, detecting(added));
    // The restarted scan sees the same devices; since each is already mapped, the names stay and
    // no device takes a second number.
    QCOMPARE(restarted.scan(), expectedNames);
}

void TestPortNames::eachScanRecordsTheMappingsPresent() {
    TempProgramFolder folder;
    const QString old = QStringLiteral("2026-05-01T00:00:00Z");
    // COM2 points at an existing device and COM4 at a missing one, and both start with the same
    // old time.
    writePortsIni(folder,
                  {"[Ports]", "COM2=" + makeDevice(folder, "pts2"), "COM4=" + folder.file("gone"),
                   "[LastPresent]", "COM2=" + old, "COM4=" + old});
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    PortNames names(folder.file(PortsIni), detectingNothing());

    QCOMPARE(names.scan(), QStringList{"COM2"});

    const PortHistory history(folder.file(PortsIni));
    QVERIFY(history.lastPresent(2) >= start);
    // The time of the absent COM4 is left as it was.
    QCOMPARE(history.lastPresent(4), QDateTime::fromString(old, Qt::ISODate));
    // A number mapped by hand stays the user's even once it has been seen.
    QVERIFY(!history.isAssigned(2, names.devicePath(2)));
}

void TestPortNames::portsIniIsWindows1251WithCrLf() {
    TempProgramFolder folder;
    // A Cyrillic folder name puts non-ASCII characters in the stored path.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("устройства")));
    const QString device = makeDevice(folder, QStringLiteral("устройства/ttyUSB0"));
    PortNames names(folder.file(PortsIni), detecting({device}));

    QCOMPARE(names.scan(), QStringList({"COM1"}));

    const QByteArray bytes = folder.read(PortsIni);
    QVERIFY(bytes.startsWith("[Ports]\r\n"));
    // The new line's bytes must equal CodePage::toBytes of the expected text, so the path is
    // stored in that code page.
    QVERIFY(bytes.contains(CodePage::toBytes("COM1=" + device + "\r\n")));
    // Every line feed belongs to a CRLF pair: there is no bare LF anywhere.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // A fresh PortNames decodes the stored bytes back to the same path.
    QCOMPARE(PortNames(folder.file(PortsIni), detectingNothing()).devicePath(1), device);
}

void TestPortNames::systemDevicesAreTtysWithHardwareBehind() {
    TempProgramFolder folder;
    // The folder stands in for the sysfs class tree passed to detectSystemDevices, with the driver
    // folders beside it.
    QDir root(folder.path());
    QVERIFY(root.mkpath("drivers/serial8250") && root.mkpath("drivers/ftdi_sio") &&
            root.mkpath("drivers/cdc_acm"));
    // name, driver (empty: none), UART type file (empty: none)
    const QList<std::array<QString, 3>> ttys{
        {"tty1", "", ""},             // virtual console
        {"ttyS0", "serial8250", "0"}, // 8250 slot without a UART
        {"ttyS1", "serial8250", "4"}, // 16550A
        {"ttyUSB0", "ftdi_sio", ""},  // USB adapter
        {"ttyACM0", "cdc_acm", ""},   // USB modem
        {"usb!ttyX0", "cdc_acm", ""}, // name with a folder in it
    };
    for (const auto& [name, driver, type] : ttys) {
        // Each tty gets class/<name>/device, with device/driver linked to its driver folder when
        // it has one, and a class/<name>/type file when it has a UART type.
        QVERIFY(root.mkpath("class/" + name + "/device"));
        if (!driver.isEmpty())
            QVERIFY(QFile::link(root.filePath("drivers/" + driver),
                                root.filePath("class/" + name + "/device/driver")));
        if (!type.isEmpty())
            folder.write("class/" + name + "/type", type.toLatin1() + "\n");
    }

    // tty1 is dropped for having no driver and ttyS0 for its UART type 0; the '!' in usb!ttyX0
    // becomes '/' under /dev, and the list comes out sorted rather than in creation order.
    const QStringList expected{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB0", "/dev/usb/ttyX0"};
    QCOMPARE(PortNames::detectSystemDevices(root.filePath("class")), expected);
}

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
