/*
 * Runs DevicePort and the main window against a pseudo-terminal whose modem lines live in a state
 * file shared with the preload library. ModemState creates that file at zero, publishes its path
 * in the environment, and changes bits under an exclusive flock. Tests set device lines there and
 * read back the bits the port drives. Input-line tests wait for the port's onComm signal and check
 * both commEvent and the holding flags. Output-line tests check that RTS and DTR reach the file,
 * including when they are set before opening, and the last test follows CTS to the window's
 * indicator.
 */
#include "app/MainForm.h"
#include "controls/widgets/Com_bo.h"
#include "serial/DevicePort.h"
#include "support/PtyPair.h"
#include "support/TempProgramFolder.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Runs with the modem-line preload library, which keeps the lines of every
// pseudo-terminal slave in one state file: the test plays the device's CTS,
// DSR and CD there and reads back the RTS and DTR the port sets.
namespace {

// portOn maps only this number to the slave; any other number gives an empty path.
constexpr int PortNumber = 4;
// The upper bound for each wait on a line change, in milliseconds.
constexpr int WaitMs = 3000;

class ModemState {
public:
    ModemState() {
        // Stored before the path is published, so every test starts with all lines low.
        store(0);
        qputenv("VARNOLT_MODEM_STATE", path().toLocal8Bit());
    }
    ~ModemState() { qunsetenv("VARNOLT_MODEM_STATE"); }
    ModemState(const ModemState&) = delete;
    ModemState& operator=(const ModemState&) = delete;

    // change(0, 0) reads the value without writing.
    int bits() const { return change(0, 0); }
    // Sets or clears device lines, keeping the lines the port drives.
    void setLine(int line, bool on) { change(on ? 0 : line, on ? line : 0); }

private:
    QString path() const { return folder_.file(QStringLiteral("modem")); }
    void store(int value) const {
        folder_.write(QStringLiteral("modem"), QByteArray::number(value));
    }
    // Under the same lock the preload library takes, so neither side sees half
    // a write.
    int change(int clear, int set) const {
        // Returns -1 when the file cannot be opened or the rewrite fails, so a caller comparing
        // bits then sees a mismatch.
        const int fd = ::open(QFile::encodeName(path()).constData(), O_RDWR);
        if (fd < 0)
            return -1;
        ::flock(fd, LOCK_EX);
        char text[32] = {};
        // Reads at most 31 bytes, so text stays NUL-terminated for atoi. An empty file counts as
        // 0.
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        int value = n > 0 ? std::atoi(text) : 0;
        if (clear || set) {
            // Clears before it sets; for example, value 6 with clear 2 and set 0 gives 4.
            value = (value & ~clear) | set;
            const QByteArray out = QByteArray::number(value);
            // Truncating first stops a shorter number from leaving digits of the old one behind.
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, out.constData(), size_t(out.size()), 0) < 0)
                value = -1;
        }
        ::flock(fd, LOCK_UN);
        ::close(fd);
        return value;
    }

    TempProgramFolder folder_;
};

bool shimLoaded() {
    return dlsym(RTLD_DEFAULT, "varnolt_modemshim_loaded") != nullptr;
}

std::unique_ptr<DevicePort> portOn(const PtyPair& pty) {
    const QString path = pty.slavePath();
    // The path is copied into the lambda, so the port does not hold a reference to the PtyPair
    // object.
    return std::make_unique<DevicePort>(
        [path](int n) { return n == PortNumber ? path : QString(); });
}

// Any code other than EvCts or EvDsr reads cdHolding.
bool holding(const SerialPort& port, int code) {
    return code == SerialPort::EvCts   ? port.ctsHolding()
           : code == SerialPort::EvDsr ? port.dsrHolding()
                                       : port.cdHolding();
}

// codes is captured by reference, so qWaitFor sees entries appended by the onComm handler while it
// runs the event loop.
bool waitForCode(const QList<int>& codes, int code) {
    return QTest::qWaitFor([&] { return codes.contains(code); }, WaitMs);
}

// Unlike the fake-port tests' lit, this one counts anything that differs from imgLed[1] as unlit,
// without a warning.
bool lit(MainControls& c, QLabel* led) {
    return led->pixmap().toImage() == c.imgLed[1]->pixmap().toImage();
}

} // namespace

class ModemLinesEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void inputLineRaisesItsCode_data();
    void inputLineRaisesItsCode();
    void outputLinesReachTheDevice_data();
    void outputLinesReachTheDevice();
    void outputLinesSetWhileClosedApplyAtOpening();
    void ctsLightsTheWindowIndicator();
};

void ModemLinesEndToEnd::initTestCase() {
    // QFAIL rather than QSKIP, so a run without the library is reported as a failure.
    if (!shimLoaded())
        QFAIL("run with LD_PRELOAD naming the modem-line preload library");
}

void ModemLinesEndToEnd::inputLineRaisesItsCode_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("code");
    QTest::newRow("CTS") << int(TIOCM_CTS) << int(SerialPort::EvCts);
    QTest::newRow("DSR") << int(TIOCM_DSR) << int(SerialPort::EvDsr);
    QTest::newRow("CD") << int(TIOCM_CAR) << int(SerialPort::EvCd);
}

void ModemLinesEndToEnd::inputLineRaisesItsCode() {
    QFETCH(int, line);
    QFETCH(int, code);
    ModemState state;
    PtyPair pty;
    auto port = portOn(pty);
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setPortOpen(true));
    QVERIFY(!holding(*port, code));

    QList<int> codes;
    // commEvent is read inside the handler, while it still describes the signal that was just
    // emitted.
    connect(port.get(), &SerialPort::onComm, this, [&] { codes.append(port->commEvent()); });
    state.setLine(line, true);
    QVERIFY(waitForCode(codes, code));
    QVERIFY(holding(*port, code));
    // Only the line that changed is notified.
    QCOMPARE(codes, QList<int>{code});

    codes.clear();
    state.setLine(line, false);
    QVERIFY(waitForCode(codes, code));
    QVERIFY(!holding(*port, code));
    QCOMPARE(codes, QList<int>{code});
}

void ModemLinesEndToEnd::outputLinesReachTheDevice_data() {
    QTest::addColumn<bool>("rts");
    QTest::newRow("RTS") << true;
    QTest::newRow("DTR") << false;
}

void ModemLinesEndToEnd::outputLinesReachTheDevice() {
    QFETCH(bool, rts);
    ModemState state;
    PtyPair pty;
    auto port = portOn(pty);
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setPortOpen(true));
    // The other output line must stay low, which shows that each setter drives only its own bit.
    const int line = rts ? TIOCM_RTS : TIOCM_DTR;
    const int other = rts ? TIOCM_DTR : TIOCM_RTS;
    const auto set = [&](bool on) { rts ? port->setRtsEnable(on) : port->setDtrEnable(on); };

    set(true);
    QCOMPARE(state.bits() & (line | other), line);
    set(false);
    QCOMPARE(state.bits() & (line | other), 0);
}

void ModemLinesEndToEnd::outputLinesSetWhileClosedApplyAtOpening() {
    ModemState state;
    PtyPair pty;
    auto port = portOn(pty);
    QVERIFY(!port->setCommPort(PortNumber));
    port->setRtsEnable(true);
    port->setDtrEnable(true);
    // Nothing reaches the file while the port is closed; both bits must appear once it opens.
    QCOMPARE(state.bits(), 0);
    QVERIFY(!port->setPortOpen(true));
    QCOMPARE(state.bits() & (TIOCM_RTS | TIOCM_DTR), TIOCM_RTS | TIOCM_DTR);
}

void ModemLinesEndToEnd::ctsLightsTheWindowIndicator() {
    ModemState state;
    WindowFixture fx;
    auto& c = fx.ui();
    // Adds an entry when the list is empty, so the list has an item for connectPort to use.
    if (c.Combo1->ListCount() == 0)
        c.Combo1->AddItem(QStringLiteral("COM1"));
    fx.connectPort(1, 1);
    QVERIFY(fx.form().MSComm1().portOpen());
    QVERIFY(!lit(c, c.imgCTS));

    state.setLine(TIOCM_CTS, true);
    QVERIFY(QTest::qWaitFor([&] { return lit(c, c.imgCTS); }, WaitMs));
    QVERIFY(!lit(c, c.imgDSR));
    QVERIFY(!lit(c, c.imgCD));
    // Port 2's CTS indicator must not follow port 1's line.
    QVERIFY(!lit(c, c.imgCTS2));

    state.setLine(TIOCM_CTS, false);
    QVERIFY(QTest::qWaitFor([&] { return !lit(c, c.imgCTS); }, WaitMs));
}

QTEST_MAIN(ModemLinesEndToEnd)
#include "tst_modemlines_e2e.moc"
