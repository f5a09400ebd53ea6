/*
 * Drives a DevicePort and the main window against a pseudo-terminal, then reads the termios log
 * written by the preload library to check the line format the device was actually asked for.
 * FormatLog publishes a log file in a temporary folder through an environment variable and returns
 * the last complete record in that file. initTestCase creates the log once, and init empties it
 * before each test, so last() sees only that test's sets. The data-driven test crosses six speeds,
 * five parities and three flow modes. The other tests check the speed read back after a device
 * limit lowers it, and that dialog choices reach both the device and the panel.
 */
#include "app/MainControls.h"
#include "app/WindowAreas.h"
#include "serial/DevicePort.h"
#include "serial/window/PortOptions.h"
#include "serial/window/SerialChannels.h"
#include "support/PtyPair.h"
#include "support/TempProgramFolder.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <dlfcn.h>
#include <termios.h>

// Runs with the termios preload library, which records every line format
// the program sets on a pseudo-terminal slave and makes the slave keep its
// parity and character size as a UART does (a pty drops them).
namespace {

using Parity = LineSettings::Parity;
using Flow = LineSettings::FlowControl;

// This is the port number passed to setCommPort. The lambdas given to DevicePort here ignore their
// argument and always return the pty slave's path.
constexpr int PortNumber = 4;

// The format in force after the program's last set, as the library logged it.
struct SetFormat {
    unsigned cflag = 0;
    unsigned iflag = 0;
    unsigned speed = 0;
};

class FormatLog {
public:
    // The log path stays in the environment for as long as the object lives. Copying is deleted,
    // so only one object owns the variable and the folder.
    FormatLog() { qputenv("VARNOLT_TERMIOS_LOG", path().toLocal8Bit()); }
    ~FormatLog() { qunsetenv("VARNOLT_TERMIOS_LOG"); }
    FormatLog(const FormatLog&) = delete;
    FormatLog& operator=(const FormatLog&) = delete;

    // The file is overwritten with an empty array, so last() returns nullopt until the program
    // sets a format again.
    void clear() const { folder_.write(QStringLiteral("termios"), {}); }
    // Scans lines from the end and returns the first one with exactly three space-separated
    // fields, so the empty piece after a final newline is skipped. For example, "1 2 3\n4 5 6\n"
    // splits into "1 2 3", "4 5 6" and ""; the empty piece has one field, so the result is {4, 5,
    // 6}. A field that is not a number becomes 0 through toUInt.
    std::optional<SetFormat> last() const {
        const QList<QByteArray> lines = folder_.read(QStringLiteral("termios")).split('\n');
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const QList<QByteArray> fields = it->split(' ');
            if (fields.size() == 3)
                return SetFormat{fields[0].toUInt(), fields[1].toUInt(), fields[2].toUInt()};
        }
        return std::nullopt;
    }

private:
    QString path() const { return folder_.file(QStringLiteral("termios")); }
    TempProgramFolder folder_;
};

// Gives the bits expected in cflag once it is masked with PARENB | PARODD | CMSPAR. With CMSPAR
// the parity bit is fixed, and PARODD picks mark over space. None falls out of the switch and
// yields 0.
unsigned parityBits(Parity parity) {
    switch (parity) {
    case Parity::Even:
        return PARENB;
    case Parity::Odd:
        return PARENB | PARODD;
    case Parity::Mark:
        return PARENB | PARODD | CMSPAR;
    case Parity::Space:
        return PARENB | CMSPAR;
    case Parity::None:
        break;
    }
    return 0;
}

} // namespace

class TestLineFormatE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void deviceIsAskedForTheFormat_data();
    void deviceIsAskedForTheFormat();
    void speedTheDeviceTookIsReadBack_data();
    void speedTheDeviceTookIsReadBack();
    void roundedSpeedIsShownAtThePanelAndLoggedOnce();
    void parityAndFlowFromTheDialogReachTheDevice();

private:
    // Created only when the library is present. A QSKIP in initTestCase skips the whole case, so
    // no test slot runs with this pointer null.
    std::unique_ptr<FormatLog> log_;
};

void TestLineFormatE2e::initTestCase() {
    // The library exports this symbol. Without it, no log would be written, so every test is
    // skipped instead of failing.
    if (!dlsym(RTLD_DEFAULT, "varnolt_termiosshim_loaded"))
        QSKIP("the termios preload library is not loaded");
    log_ = std::make_unique<FormatLog>();
    // Set once for the whole run; nothing in this file unsets it.
    qputenv("VARNOLT_TERMIOS_KEEP", "1");
}

void TestLineFormatE2e::init() {
    // Each test starts with an empty log and no speed limit. cleanup also clears the limit, so a
    // test that set it cannot pass it on to the next.
    log_->clear();
    qunsetenv("VARNOLT_TERMIOS_MAXSPEED");
}

void TestLineFormatE2e::cleanup() {
    qunsetenv("VARNOLT_TERMIOS_MAXSPEED");
}

void TestLineFormatE2e::deviceIsAskedForTheFormat_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<Parity>("parity");
    QTest::addColumn<Flow>("flow");

    // 6 speeds × 5 parities × 3 flows gives 90 rows, with names such as "115200 E rts-cts".
    const int speeds[] = {1200, 115200, 250000, 921600, 1000000, 3000000};
    const std::pair<Parity, const char*> parities[] = {{Parity::None, "N"},
                                                       {Parity::Even, "E"},
                                                       {Parity::Odd, "O"},
                                                       {Parity::Mark, "M"},
                                                       {Parity::Space, "S"}};
    const std::pair<Flow, const char*> flows[] = {
        {Flow::None, "none"}, {Flow::RtsCts, "rts-cts"}, {Flow::XonXoff, "xon-xoff"}};
    for (const int speed : speeds) {
        for (const auto& [parity, letter] : parities) {
            for (const auto& [flow, flowName] : flows)
                QTest::addRow("%d %s %s", speed, letter, flowName) << speed << parity << flow;
        }
    }
}

void TestLineFormatE2e::deviceIsAskedForTheFormat() {
    QFETCH(int, speed);
    QFETCH(Parity, parity);
    QFETCH(Flow, flow);

    PtyPair pty;
    DevicePort port([&](int) { return pty.slavePath(); });
    // Each setter yields a false value when it succeeds, hence the negations.
    QVERIFY(!port.setCommPort(PortNumber));
    // Seven data bits with parity, as a Modbus ASCII device runs.
    const int dataBits = parity == Parity::None ? 8 : 7;
    // Builds "speed,parity,bits,1"; for example, 250000 with Even gives "250000,E,7,1".
    const QString settings = QStringLiteral("%1,%2,%3,1")
                                 .arg(speed)
                                 .arg(LineSettings::parityLetter(parity))
                                 .arg(dataBits);
    QVERIFY(!port.setSettings(settings));
    QVERIFY(!port.setFlowControl(flow));
    QVERIFY(!port.setPortOpen(true));
    QVERIFY(port.portOpen());

    // Read after the open, so the record is the final set the opening made.
    const auto set = log_->last();
    QVERIFY(set);
    QCOMPARE(set->speed, unsigned(speed));
    QCOMPARE(set->cflag & (PARENB | PARODD | CMSPAR), parityBits(parity));
    // CSIZE masks only the size bits: 7 data bits must read back as CS7 and 8 as CS8.
    QCOMPARE(set->cflag & CSIZE, unsigned(dataBits == 8 ? CS8 : CS7));
    QCOMPARE(bool(set->cflag & CSTOPB), false);
    // RTS/CTS appears in cflag, while XON/XOFF appears in iflag as both IXON and IXOFF. Any other
    // flow mode must leave all three clear.
    QCOMPARE(bool(set->cflag & CRTSCTS), flow == Flow::RtsCts);
    QCOMPARE(bool(set->iflag & IXON), flow == Flow::XonXoff);
    QCOMPARE(bool(set->iflag & IXOFF), flow == Flow::XonXoff);
    port.setPortOpen(false);
}

void TestLineFormatE2e::speedTheDeviceTookIsReadBack_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<QByteArray>("deviceLimit");
    QTest::addColumn<int>("taken");

    // A pty keeps any speed, as the kernel holds it.
    QTest::newRow("standard, kept") << 115200 << QByteArray() << 115200;
    // 74880 has no standard termios speed constant, so this row checks that a non-standard speed
    // comes back unchanged.
    QTest::newRow("odd speed, kept") << 74880 << QByteArray() << 74880;
    // With the limit set, the device takes 921600 instead of the 3000000 asked for, and
    // speedInForce must report the speed the device took.
    QTest::newRow("above the adapter's limit") << 3000000 << QByteArray("921600") << 921600;
}

void TestLineFormatE2e::speedTheDeviceTookIsReadBack() {
    QFETCH(int, asked);
    QFETCH(QByteArray, deviceLimit);
    QFETCH(int, taken);

    // An empty limit leaves the variable unset; init and cleanup make sure it starts that way.
    if (!deviceLimit.isEmpty())
        qputenv("VARNOLT_TERMIOS_MAXSPEED", deviceLimit);
    PtyPair pty;
    DevicePort port([&](int) { return pty.slavePath(); });
    QVERIFY(!port.setSettings(QStringLiteral("%1,N,8,1").arg(asked)));
    QVERIFY(!port.setPortOpen(true));
    QCOMPARE(port.speedInForce(), taken);
    port.setPortOpen(false);
    // Once the port is closed, no speed is in force and 0 is reported.
    QCOMPARE(port.speedInForce(), 0);
}

void TestLineFormatE2e::roundedSpeedIsShownAtThePanelAndLoggedOnce() {
    // Port 2 asks for 1500000 against a limit of 921600. The status label must show the speed
    // taken, its tooltip must show the speed asked for, and the error log must hold exactly one
    // record naming both.
    qputenv("VARNOLT_TERMIOS_MAXSPEED", "921600");
    WindowFixture fx;
    fx.form().areas().serialChannels->portOptions2().open();
    QLineEdit* field = fx.form().areas().serialChannels->portOptions2().lineSection().speedField();
    QTest::keyClicks(field, QStringLiteral("1500000"));
    QTest::keyClick(field, Qt::Key_Return);
    fx.connectPort(2, 2);

    QCOMPARE(fx.ui().ButSam2->Caption(), QStringLiteral("Отключить"));
    QLabel* status = fx.ui().Label_Connect2;
    QVERIFY2(status->text().contains(QStringLiteral("921600")), qPrintable(status->text()));
    QVERIFY(status->toolTip().contains(QStringLiteral("1500000")));
    const QStringList records = fx.errorLogLines();
    QCOMPARE(records.size(), 1);
    QVERIFY(records[0].contains(QStringLiteral("921600")));
    QVERIFY(records[0].contains(QStringLiteral("1500000")));
}

void TestLineFormatE2e::parityAndFlowFromTheDialogReachTheDevice() {
    WindowFixture fx;
    PortOptions& options = fx.form().areas().serialChannels->portOptions1();
    options.open();
    LineSection& section = options.lineSection();
    // The enum value is used as the list index, which relies on the dialog's lists being ordered
    // like the enums.
    section.parityList()->setCurrentIndex(int(Parity::Even));
    section.flowList()->setCurrentIndex(int(Flow::RtsCts));
    QTest::keyClick(section.speedField(), Qt::Key_Return);
    // Cleared after the dialog is confirmed and before connecting, so last() reflects only the
    // sets made by the opening.
    log_->clear();
    fx.connectPort(1, 1);

    QCOMPARE(fx.ui().ssxpbut1->Caption(), QStringLiteral("Отключить"));
    const auto set = log_->last();
    QVERIFY(set);
    QCOMPARE(set->cflag & (PARENB | PARODD | CMSPAR), unsigned(PARENB));
    QVERIFY(set->cflag & CRTSCTS);
    // The panel shows both, and the RTS switch belongs to the driver.
    QVERIFY(fx.ui().Frame4->title().contains(u'E'));
    QVERIFY(fx.ui().Frame9->title().contains(QStringLiteral("RTS/CTS")));
    QVERIFY(!fx.ui().imgRTS->isEnabled());
    QVERIFY(fx.errorLogLines().isEmpty());
}

QTEST_MAIN(TestLineFormatE2e)
#include "tst_lineformat_e2e.moc"
