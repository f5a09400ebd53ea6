#include "serial/PortNames.h"
#include "settings/CodePage.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <array>

namespace {

const QString PortsIni = QStringLiteral("ports.ini");

// A device node stand-in: PortNames only asks whether the path exists.
QString makeDevice(const TempProgramFolder& folder, const QString& name) {
    folder.write(name, QByteArray());
    return folder.file(name);
}

void writePortsIni(const TempProgramFolder& folder, const QStringList& lines) {
    folder.write(PortsIni, CodePage::toBytes(lines.join(QStringLiteral("\r\n")) + "\r\n"));
}

PortNames::Detector detecting(const QStringList& devices) {
    return [devices] { return devices; };
}

PortNames::Detector detectingNothing() {
    return [] { return QStringList(); };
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
    void aKnownDeviceIsNotMappedTwice();
    void aDeviceIsKeyedByItsStableLink();
    void noNumberIsGivenBeyondTwenty();
    void portsIniIsWindows1251WithCrLf();
    void systemDevicesAreTtysWithHardwareBehind();
};

void TestPortNames::presentPortsAreListedInAscendingOrder() {
    TempProgramFolder folder;
    writePortsIni(folder,
                  {"[Ports]", "COM12=" + makeDevice(folder, "pts12"),
                   "COM25=" + makeDevice(folder, "pts25"), "COM3=" + makeDevice(folder, "pts3"),
                   "COM1=" + makeDevice(folder, "pts1")});
    PortNames names(folder.file(PortsIni), detectingNothing());

    const QStringList expected{"COM1", "COM3", "COM12"};
    QCOMPARE(names.presentNames(), expected);
    QCOMPARE(names.scan(), expected);
    QCOMPARE(names.devicePath(12), folder.file("pts12"));
}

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
    writePortsIni(folder, {"[Ports]", "COM0=" + device, "COM-1=" + device, "COM1=" + device,
                           "COM20=" + device, "COM21=" + device, "COM25=" + device});
    PortNames names(folder.file(PortsIni), detectingNothing());

    QCOMPARE(names.PortPresent(number), present);
    QCOMPARE(names.devicePath(number).isEmpty(), present == 0);
}

void TestPortNames::aMappedPathThatIsGoneIsNotPresent() {
    TempProgramFolder folder;
    writePortsIni(folder, {"[Ports]", "COM2=" + makeDevice(folder, "ttyUSB0"),
                           "COM4=" + makeDevice(folder, "ttyUSB1")});
    PortNames names(folder.file(PortsIni), detectingNothing());
    QCOMPARE(names.presentNames(), QStringList({"COM2", "COM4"}));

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
    writePortsIni(folder, {"[Ports]", "COM1=rfc2217://192.0.2.1:2001", "COM2=tcp://[::1]:1",
                           "COM3=tcp://nowhere.invalid:4001", "COM4=rfc2217://no-port",
                           "COM5=tcp://[::1:4001", "COM6=rfc2217://host:70000"});
    const QString added = makeDevice(folder, "ttyUSB0");
    PortNames names(folder.file(PortsIni), detecting({added}));
    QCOMPARE(names.presentNames(), QStringList({"COM1", "COM2", "COM3"}));
    QCOMPARE(names.devicePath(2), QStringLiteral("tcp://[::1]:1"));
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
    PortNames names(folder.file(PortsIni), detecting({added, known}));

    QCOMPARE(names.scan(), QStringList({"COM1", "COM3"}));
    QCOMPARE(names.scan(), QStringList({"COM1", "COM3"}));
    QCOMPARE(names.devicePath(1), added);
    QCOMPARE(names.devicePath(2), QString());
}

void TestPortNames::aDeviceIsKeyedByItsStableLink() {
    TempProgramFolder folder;
    const QString device = makeDevice(folder, "ttyUSB0");
    const QString other = makeDevice(folder, "ttyUSB1");
    QVERIFY(QDir(folder.path()).mkdir("by-id"));
    const QString link = folder.file("by-id/usb-Adapter_A1B2-if00-port0");
    QVERIFY(QFile::link(device, link));
    PortNames names(folder.file(PortsIni), detecting({device, other}), folder.file("by-id"));

    QCOMPARE(names.scan(), QStringList({"COM1", "COM2"}));
    QCOMPARE(names.devicePath(1), link);
    QCOMPARE(names.devicePath(2), other);

    // Seen again by its system location, the device is recognised through the link.
    QCOMPARE(names.scan(), QStringList({"COM1", "COM2"}));
    QCOMPARE(names.devicePath(3), QString());
}

void TestPortNames::noNumberIsGivenBeyondTwenty() {
    TempProgramFolder folder;
    QStringList lines{"[Ports]"};
    for (int n = 1; n <= 20; ++n)
        lines.append(QStringLiteral("COM%1=").arg(n) + makeDevice(folder, QString::number(n)));
    writePortsIni(folder, lines);
    PortNames names(folder.file(PortsIni), detecting({makeDevice(folder, "ttyUSB9")}));

    QCOMPARE(names.scan().size(), 20);
    QVERIFY(!folder.read(PortsIni).contains("ttyUSB9"));
}

void TestPortNames::portsIniIsWindows1251WithCrLf() {
    TempProgramFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("устройства")));
    const QString device = makeDevice(folder, QStringLiteral("устройства/ttyUSB0"));
    PortNames names(folder.file(PortsIni), detecting({device}));

    QCOMPARE(names.scan(), QStringList({"COM1"}));

    const QByteArray bytes = folder.read(PortsIni);
    QVERIFY(bytes.startsWith("[Ports]\r\n"));
    QVERIFY(bytes.contains(CodePage::toBytes("COM1=" + device + "\r\n")));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(PortNames(folder.file(PortsIni), detectingNothing()).devicePath(1), device);
}

void TestPortNames::systemDevicesAreTtysWithHardwareBehind() {
    TempProgramFolder folder;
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
        QVERIFY(root.mkpath("class/" + name + "/device"));
        if (!driver.isEmpty())
            QVERIFY(QFile::link(root.filePath("drivers/" + driver),
                                root.filePath("class/" + name + "/device/driver")));
        if (!type.isEmpty())
            folder.write("class/" + name + "/type", type.toLatin1() + "\n");
    }

    const QStringList expected{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB0", "/dev/usb/ttyX0"};
    QCOMPARE(PortNames::detectSystemDevices(root.filePath("class")), expected);
}

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
