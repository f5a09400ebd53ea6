/*
 * Drives the window's port Scan buttons through WindowFixture and checks how numbered COM names
 * are given to device paths. Each test writes the Ports, Assigned and LastPresent sections of
 * ports.ini in the fixture's temporary folder and sets the scan's detector to a fixed list of
 * paths. It then clicks Command0 for port 1 or ButSam1 for port 2 and reads the matching combo box
 * back through items. The ini is removed first, so that only the entries each test writes exist.
 */
#include "app/MainControls.h"
#include "controls/widgets/Com_bo.h"
#include "serial/PortNames.h"
#include "serial/window/PortConnection.h"
#include "serial/window/PortScan.h"
#include "serial/window/SerialChannels.h"
#include "settings/ProfileFile.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QtTest>

namespace {

// Copies every entry in index order, so a comparison also checks the order the scan produced.
QStringList items(const Com_bo* list) {
    QStringList all;
    for (int i = 0; i < list->ListCount(); ++i)
        all.append(list->List(i));
    return all;
}

// A stand-in device node: an existing file in the temporary folder.
QString deviceFile(WindowFixture& fx, const QString& name) {
    // The file must exist for its mapping to count as a present device; if it cannot be created,
    // the path is still returned and the test fails later at a comparison.
    const QString path = fx.folder().file(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qWarning("cannot create %s", qPrintable(path));
    return path;
}

} // namespace

class PortScanTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanListsMappedPortsInOrder_data();
    void scanListsMappedPortsInOrder();
    void toolTipNamesTheChosenDevice();
    void newDeviceKeepsItsNumber();
    void withTwentyTakenANewDeviceGetsTheNumberAbsentLongest();
    void theNumberOfAWaitingPortIsNotGivenAway();
};

// Runs the same scan once per port: 1 selects Combo1 and Command0, 2 selects Com_bo2 and ButSam1.
void PortScanTest::scanListsMappedPortsInOrder_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("Command0") << 1;
    QTest::newRow("ButSam1") << 2;
}

void PortScanTest::scanListsMappedPortsInOrder() {
    QFETCH(int, port);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    auto& c = fx.ui();
    const QString ini = fx.folder().file("ports.ini");
    // With the old ini gone, only the five entries written below exist.
    QFile::remove(ini);
    // The entries are written in the order 12, 3, 1, 25, 7, so the expected list shows a numeric
    // sort; a text sort would put COM12 before COM3.
    WriteSetting(ini, "Ports", "COM12", deviceFile(fx, "dev12"));
    WriteSetting(ini, "Ports", "COM3", deviceFile(fx, "dev3"));
    WriteSetting(ini, "Ports", "COM1", deviceFile(fx, "dev1"));
    // COM25 maps to a file that exists, yet the expected list leaves it out.
    WriteSetting(ini, "Ports", "COM25", deviceFile(fx, "dev25"));
    // This path is never created, so COM7 is expected to be missing from the list.
    WriteSetting(ini, "Ports", "COM7", fx.folder().file("unplugged"));

    Com_bo* list = port == 1 ? c.Combo1 : c.Com_bo2;
    Com_bo* other = port == 1 ? c.Com_bo2 : c.Combo1;
    // This stale entry and selection must be replaced: after the scan, COM9 is gone and the index
    // is -1.
    list->AddItem("COM9");
    list->setListIndex(0);
    // The other port's list gets its own entry, to show that a scan touches only the clicked
    // port's list.
    other->Clear();
    other->AddItem("COM19");
    SerialChannels& channels = *fx.form().areas().serialChannels;
    (port == 1 ? channels.scan1() : channels.scan2()).setDetector({});

    QTest::mouseClick(port == 1 ? c.Command0 : c.ButSam1, Qt::LeftButton);
    // The expected order is 1, 3, 12, without COM7 (no file), COM25 or the old COM9.
    QCOMPARE(items(list), (QStringList{"COM1", "COM3", "COM12"}));
    QCOMPARE(list->ListIndex(), -1);
    QCOMPARE(items(other), QStringList{"COM19"});
}

void PortScanTest::toolTipNamesTheChosenDevice() {
    WindowFixture fx;
    auto& c = fx.ui();
    fx.form().areas().serialChannels->scan1().setDetector({});
    QTest::mouseClick(c.Command0, Qt::LeftButton);
    // setText must succeed, so COM2 has to be among the scanned entries; choosing it sets the tool
    // tip to pty 2's slave path.
    QVERIFY(c.Combo1->setText("COM2"));
    QCOMPARE(c.Combo1->toolTip(), fx.pty(2).slavePath());
    // A second scan rebuilds the list with no entry chosen, so the tool tip is emptied.
    QTest::mouseClick(c.Command0, Qt::LeftButton);
    QCOMPARE(c.Combo1->toolTip(), QString());
}

void PortScanTest::newDeviceKeepsItsNumber() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    auto& c = fx.ui();
    // ttyUSB1 is created first and is the only path the first scan reports, so it takes COM1.
    const QString adapterB = deviceFile(fx, "ttyUSB1");
    const QString adapterA = deviceFile(fx, "ttyUSB0");
    QFile::remove(fx.folder().file("ports.ini"));
    PortScan& scan = fx.form().areas().serialChannels->scan1();
    scan.setDetector([&] { return QStringList{adapterB}; });
    QTest::mouseClick(c.Command0, Qt::LeftButton);
    QCOMPARE(items(c.Combo1), QStringList{"COM1"});

    // Another adapter that sorts first arrives; the known one keeps COM1.
    scan.setDetector([&] { return QStringList{adapterA, adapterB}; });
    // ttyUSB0 sorts first but is new, so it gets the next free number, COM2, while ttyUSB1 keeps
    // COM1.
    QTest::mouseClick(c.Command0, Qt::LeftButton);
    QCOMPARE(items(c.Combo1), (QStringList{"COM1", "COM2"}));

    // A later run reads the same numbers from ports.ini.
    const PortNames afterRestart(fx.folder().file("ports.ini"), [] { return QStringList(); });
    QCOMPARE(afterRestart.devicePath(1), adapterB);
    QCOMPARE(afterRestart.devicePath(2), adapterA);
}

void PortScanTest::withTwentyTakenANewDeviceGetsTheNumberAbsentLongest() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    auto& c = fx.ui();
    const QString ini = fx.folder().file("ports.ini");
    QFile::remove(ini);
    // Twenty adapters named by earlier scans, all unplugged; COM6 gone longest.
    for (int n = 1; n <= 20; ++n) {
        const QString key = QStringLiteral("COM%1").arg(n);
        const QString gone = fx.folder().file(QStringLiteral("gone%1").arg(n));
        // Each number is in both Ports and Assigned, so none of COM1 to COM20 is free; only
        // LastPresent differs, and COM6 has the earliest timestamp.
        WriteSetting(ini, "Ports", key, gone);
        WriteSetting(ini, "Assigned", key, gone);
        WriteSetting(ini, "LastPresent", key,
                     n == 6 ? "2026-01-01T00:00:00Z" : "2026-02-01T00:00:00Z");
    }
    const QString adapter = deviceFile(fx, "ttyUSB0");
    fx.form().areas().serialChannels->scan2().setDetector([&] { return QStringList{adapter}; });

    QTest::mouseClick(c.ButSam1, Qt::LeftButton);
    // The single new adapter takes COM6, the entry absent longest, instead of finding no free
    // number.
    QCOMPARE(items(c.Com_bo2), QStringList{"COM6"});
    QVERIFY(c.Com_bo2->setText("COM6"));
    // The tool tip confirms that COM6 now maps to the new adapter's path.
    QCOMPARE(c.Com_bo2->toolTip(), adapter);
}

// Port 1 waits for its device on COM6, absent longest: a new device on port 2
// takes the next one, so that the waiting port opens only its own device.
void PortScanTest::theNumberOfAWaitingPortIsNotGivenAway() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    auto& c = fx.ui();
    const QString ini = fx.folder().file("ports.ini");
    QFile::remove(ini);
    for (int n = 1; n <= 20; ++n) {
        const QString key = QStringLiteral("COM%1").arg(n);
        const QString gone = fx.folder().file(QStringLiteral("gone%1").arg(n));
        WriteSetting(ini, "Ports", key, gone);
        WriteSetting(ini, "Assigned", key, gone);
        // COM6 is the oldest, COM7 the second oldest, and all others are later.
        WriteSetting(ini, "LastPresent", key,
                     n == 6   ? "2026-01-01T00:00:00Z"
                     : n == 7 ? "2026-01-15T00:00:00Z"
                              : "2026-02-01T00:00:00Z");
    }
    // Chosen while its device was there.
    c.Combo1->AddItem(QStringLiteral("COM6"));
    fx.connectPort(1, 6);
    QVERIFY(fx.fake(1).portOpen());
    // Losing the device puts connection1 into waiting, and it keeps 6 as its port number.
    fx.fake(1).loseDevice(Failure{8020, QStringLiteral("COM6 was lost")});
    QVERIFY(fx.form().areas().serialChannels->connection1().waiting());
    QCOMPARE(fx.fake(1).commPort(), 6);

    const QString adapter = deviceFile(fx, "ttyUSB0");
    fx.form().areas().serialChannels->scan2().setDetector([&] { return QStringList{adapter}; });
    QTest::mouseClick(c.ButSam1, Qt::LeftButton);
    // COM6 is held by the waiting port, so the next-oldest number, COM7, is given instead.
    QCOMPARE(items(c.Com_bo2), QStringList{"COM7"});
    // The ini still maps COM6 to its old path, so the waiting port can reopen only its own device.
    QCOMPARE(ReadSetting(ini, "Ports", "COM6", QString()), fx.folder().file("gone6"));
}

QTEST_MAIN(PortScanTest)
#include "tst_portscan.moc"
