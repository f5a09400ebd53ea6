/*
 * Exercises DevicePort against a pseudo-terminal pair: the lookup function maps COM3 to the slave
 * path, and the master end plays the device. The tests cover receive notifications and their
 * batching, writes, opening failures with their refusal reasons, line settings, modem lines a pty
 * lacks, device loss, and a device that stops reading. Setters and output return a failure value
 * that is empty on success, hence the frequent QVERIFY(!...). The port number is set before the
 * port is opened; openPortOn does both and returns null on any failure, so each test checks the
 * pointer first.
 */
#include "serial/DevicePort.h"
#include "serial/OutputBound.h"
#include "serial/PortFailures.h"
#include "support/PtyPair.h"
#include "support/TempProgramFolder.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <grp.h>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int PortNumber = 3;
// Upper bound for each wait on the pty or on a notification.
constexpr int WaitMs = 3000;

// COM3 is the pseudo-terminal's slave, every other number is absent.
std::unique_ptr<DevicePort> portOn(const QString& path) {
    return std::make_unique<DevicePort>(
        [path](int n) { return n == PortNumber ? path : QString(); });
}

// The || stops at the first non-empty failure: a refused port number skips the opening, and either
// refusal yields nullptr.
std::unique_ptr<DevicePort> openPortOn(const PtyPair& pty) {
    auto port = portOn(pty.slavePath());
    if (port->setCommPort(PortNumber) || port->setPortOpen(true))
        return nullptr;
    return port;
}

} // namespace

class TestDevicePort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arrivingBytesRaiseReceiveAndInputTakesThemAll();
    void bytesArrivingDuringAHandlerGetTheirOwnNotification();
    void largeBurstArrivesWhole();
    void batchedBytesWaitForThePauseOrForAnAsk();
    void askAfterThePauseRanOutStillBringsTheBytes();
    void writtenBytesReachTheDeviceAndRaiseSend();
    void writtenBytesLeaveWithoutTheEventLoop();
    void writingToAClosedPortFails();
    void openingWithoutDeviceFails_data();
    void openingWithoutDeviceFails();
    void openingABusyPortFails();
    void openingWithoutAccessNamesTheGroup();
    void lineFormatAtOpening_data();
    void lineFormatAtOpening();
    void malformedSettingsKeepThePreviousOnes();
    void refusedSettingsWhileOpenKeepThePreviousOnes();
    void portNumberIsFixedWhileOpen();
    void outputLinesSetWhileClosedAreKeptWithoutNoise();
    void inputLinesReadOffWithoutModemLines();
    void deviceLossClosesThePortOnce();
    void deviceNotReadingKeepsThePortAndTheBytes();
};

// The bytes include a NUL, so the array is built with an explicit length of 6; without it the
// literal would stop after the line ending.
void TestDevicePort::arrivingBytesRaiseReceiveAndInputTakesThemAll() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);

    QList<int> codes;
    QByteArray received;
    connect(port.get(), &SerialPort::onComm, this, [&] {
        codes.append(port->commEvent());
        if (port->commEvent() == SerialPort::EvReceive)
            received += port->input();
    });
    const QByteArray sent("A\r\n\x00\xff\x7f", 6);
    QVERIFY(pty.writeMaster(sent));

    QTRY_COMPARE_WITH_TIMEOUT(received, sent, WaitMs);
    QVERIFY(!codes.isEmpty());
    // Every notification raised during receipt carries EvReceive, however many there were.
    QCOMPARE(codes, QList<int>(codes.size(), SerialPort::EvReceive));
    // Each input() call takes all waiting bytes, so a call after everything was received returns
    // nothing.
    QCOMPARE(port->input(), QByteArray());
}

// While batching, bytes after a notification wait out a short pause, unless
// receiveWaiting() asks for them; switched off, every arrival is notified.
void TestDevicePort::batchedBytesWaitForThePauseOrForAnAsk() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);

    QList<QByteArray> perNotification;
    QEventLoop untilNotified;
    connect(port.get(), &SerialPort::onComm, this, [&] {
        if (port->commEvent() != SerialPort::EvReceive)
            return;
        perNotification.append(port->input());
        untilNotified.quit();
    });
    // Waits without letting the event loop run, so that a pause still counts
    // as running; a pty hands its bytes over well within this time.
    const auto letTheBytesArrive = [] { ::usleep(50'000); };

    port->setReceiveBatching(true);
    QVERIFY(pty.writeMaster("A"));
    // A guard timer, so exec() returns even if no notification ever comes.
    QTimer::singleShot(WaitMs, &untilNotified, &QEventLoop::quit);
    untilNotified.exec();
    // The first byte is notified at once even with batching on; it is what starts the pause.
    QCOMPARE(perNotification, QList<QByteArray>{"A"});

    QVERIFY(pty.writeMaster("B"));
    letTheBytesArrive();
    // B arrived during the pause; receiveWaiting() notifies synchronously, so B is in the list on
    // the next line without any event loop running.
    port->receiveWaiting();
    QCOMPARE(perNotification, (QList<QByteArray>{"A", "B"}));

    QVERIFY(pty.writeMaster("C"));
    // Nothing asks for C, so it shows up only through the event loop after the pause runs out.
    QTRY_COMPARE_WITH_TIMEOUT(perNotification.size(), 3, WaitMs);
    QCOMPARE(perNotification.last(), QByteArray("C"));

    // Switched off, an arrival is notified without asking; an ask still
    // brings what has arrived.
    port->setReceiveBatching(false);
    QVERIFY(pty.writeMaster("D"));
    QTRY_COMPARE_WITH_TIMEOUT(perNotification.size(), 4, WaitMs);
    QCOMPARE(perNotification.last(), QByteArray("D"));
    QVERIFY(pty.writeMaster("E"));
    letTheBytesArrive();
    port->receiveWaiting();
    // A count of exactly 5 shows the ask brought E once, with no second notification for the same
    // bytes.
    QCOMPARE(perNotification.size(), 5);
    QCOMPARE(perNotification.last(), QByteArray("E"));
}

// The pause runs out in the same pass of the event loop as a timer that asks
// for the waiting bytes, and the ask comes before the read notifier that the
// pause switched back on has been polled: the ask must bring them all the same.
void TestDevicePort::askAfterThePauseRanOutStillBringsTheBytes() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);

    QByteArray received;
    QEventLoop untilNotified;
    connect(port.get(), &SerialPort::onComm, this, [&] {
        if (port->commEvent() != SerialPort::EvReceive)
            return;
        received += port->input();
        untilNotified.quit();
    });
    port->setReceiveBatching(true);
    // The notification for A starts the pause.
    QVERIFY(pty.writeMaster("A"));
    QTimer::singleShot(WaitMs, &untilNotified, &QEventLoop::quit);
    untilNotified.exec();
    QCOMPARE(received, QByteArray("A"));

    QByteArray atTheAsk;
    bool asked = false;
    QTimer ask;
    ask.setSingleShot(true);
    ask.setTimerType(Qt::PreciseTimer);
    connect(&ask, &QTimer::timeout, this, [&] {
        port->receiveWaiting();
        // Copied right after the ask, so it holds only what receiveWaiting() itself delivered, not
        // any later notification.
        atTheAsk = received;
        asked = true;
    });
    QVERIFY(pty.writeMaster("BC"));
    // No events run while the pause runs out and the bytes arrive.
    ::usleep((DevicePort::ReceiveBatchMs + 50) * 1000);
    ask.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(asked, WaitMs);
    QCOMPARE(atTheAsk, QByteArray("ABC"));
}

void TestDevicePort::bytesArrivingDuringAHandlerGetTheirOwnNotification() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);

    QList<QByteArray> perNotification;
    connect(port.get(), &SerialPort::onComm, this, [&] {
        if (port->commEvent() != SerialPort::EvReceive)
            return;
        perNotification.append(port->input());
        // Only the first notification writes more, so the nested wait cannot start another round
        // of writes.
        if (perNotification.size() == 1) {
            // Like a reconnect pause: events run while the handler is busy.
            pty.writeMaster("later");
            // qWait runs events inside the handler. "later" must still come in a notification of
            // its own, not folded into "first".
            QTest::qWait(200);
        }
    });
    pty.writeMaster("first");

    QTRY_COMPARE_WITH_TIMEOUT(perNotification.join(), QByteArray("firstlater"), WaitMs);
    QCOMPARE(perNotification.first(), QByteArray("first"));
}

void TestDevicePort::largeBurstArrivesWhole() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);

    QByteArray burst;
    // 256 KiB of pattern; the i / 256 term shifts it each block so it does not repeat every 256
    // bytes: byte 0 is 0, byte 256 is 7*256+1 and wraps to 1.
    for (int i = 0; i < 256 * 1024; ++i)
        burst.append(char(i * 7 + i / 256));
    QByteArray received;
    connect(port.get(), &SerialPort::onComm, this, [&] { received += port->input(); });

    QVERIFY(pty.writeMaster(burst));
    // The size is compared first with a long timeout; then the whole content must match byte for
    // byte.
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), burst.size(), 20000);
    QVERIFY(received == burst);
}

void TestDevicePort::writtenBytesReachTheDeviceAndRaiseSend() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);

    QList<int> codes;
    connect(port.get(), &SerialPort::onComm, this, [&] { codes.append(port->commEvent()); });
    // Four bytes including a NUL, so the length is given explicitly.
    const QByteArray first("\x01\x03\x00\x0a", 4);
    QVERIFY(!port->output(first));
    QVERIFY(!port->output("\xff"));

    // Waits for all 5 bytes, the four and then the 0xff, in order at the master end.
    QCOMPARE(pty.readMaster(WaitMs, 5), first + "\xff");
    QTRY_VERIFY_WITH_TIMEOUT(codes.contains(SerialPort::EvSend), WaitMs);
    // Only EvSend codes were raised by writing.
    QCOMPARE(codes.count(SerialPort::EvSend), codes.size());
}

// An answer sent from inside a handler must not wait for the handler to end:
// the master end is read directly, and no events run between.
void TestDevicePort::writtenBytesLeaveWithoutTheEventLoop() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);

    const QByteArray reply("\x01\x83\x02\xc0\xf1", 5);
    // Each byte is sent with its own output call.
    for (char byte : reply)
        QVERIFY(!port->output(QByteArray(1, byte)));

    QByteArray arrived;
    // Reads the master descriptor directly with poll, so no events run meanwhile. A timeout or
    // failed read ends the loop with whatever arrived, and the comparison then shows the
    // shortfall.
    while (arrived.size() < reply.size()) {
        pollfd ready{pty.masterFd(), POLLIN, 0};
        if (::poll(&ready, 1, WaitMs) <= 0)
            break;
        char buffer[64];
        const ssize_t got = ::read(pty.masterFd(), buffer, sizeof buffer);
        if (got <= 0)
            break;
        arrived.append(buffer, got);
    }
    QCOMPARE(arrived, reply);
}

void TestDevicePort::writingToAClosedPortFails() {
    PtyPair pty;
    auto port = portOn(pty.slavePath());
    QVERIFY(!port->setCommPort(PortNumber));

    // Before any opening, output fails with PortNotOpen.
    auto failure = port->output("x");
    QVERIFY(failure);
    QCOMPARE(failure->number, PortFailures::PortNotOpen);

    QVERIFY(!port->setPortOpen(true));
    QVERIFY(!port->setPortOpen(false));
    failure = port->output("x");
    QVERIFY(failure);
    QCOMPARE(failure->number, PortFailures::PortNotOpen);
    // Nothing reached the device after the close.
    QCOMPARE(pty.readMaster(100), QByteArray());
}

void TestDevicePort::openingWithoutDeviceFails_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");

    // Three ways to have no device, all reported as InvalidPortNumber: no mapping (empty path), a
    // missing path and a regular file.
    QTest::newRow("not mapped") << QString() << PortFailures::InvalidPortNumber;
    QTest::newRow("path missing") << "/nonexistent/varnolt-tty" << PortFailures::InvalidPortNumber;
    QTest::newRow("not a terminal") << "config.ini" << PortFailures::InvalidPortNumber;
}

void TestDevicePort::openingWithoutDeviceFails() {
    QFETCH(QString, path);
    QFETCH(int, number);

    TempProgramFolder folder;
    folder.write("config.ini", "[Baud]\r\n");
    // The row's bare file name is replaced by the full path of a real file in the temporary
    // folder. It exists but is no terminal.
    if (path == u"config.ini")
        path = folder.file(path);
    auto port = portOn(path);
    QVERIFY(!port->setCommPort(PortNumber));
    QSignalSpy lost(port.get(), &SerialPort::deviceLost);

    const auto failure = port->setPortOpen(true);
    QVERIFY(failure);
    QCOMPARE(failure->number, number);
    // Both the failure description and the refusal details name the port as COM3.
    QVERIFY(failure->description.contains(u"COM3"));
    QCOMPARE(port->openRefusal().reason, QStringLiteral("Нет устройства"));
    QVERIFY(port->openRefusal().details.contains(u"COM3"));
    QVERIFY(!port->portOpen());
    QVERIFY(port->output("x"));
    // A failed opening is no device loss: deviceLost stays silent.
    QCOMPARE(lost.count(), 0);
}

void TestDevicePort::openingABusyPortFails() {
    PtyPair pty;
    auto first = openPortOn(pty);
    QVERIFY(first);
    auto second = portOn(pty.slavePath());
    QVERIFY(!second->setCommPort(PortNumber));

    // The first port still holds the slave, so a second opening of the same path is refused as
    // PortNotAvailable.
    const auto failure = second->setPortOpen(true);
    QVERIFY(failure);
    QCOMPARE(failure->number, PortFailures::PortNotAvailable);
    QCOMPARE(second->openRefusal().reason, QStringLiteral("Порт занят"));
    QVERIFY(second->openRefusal().details.contains(pty.slavePath()));
    QVERIFY(!second->portOpen());

    // The holder is not disturbed.
    QVERIFY(first->portOpen());
    QVERIFY(!first->output("ok"));
    // The first port still writes through to the device.
    QCOMPARE(pty.readMaster(WaitMs, 2), QByteArray("ok"));
}

// A device of the group "dialout" that the user is not in. The superuser may
// open anything, so the opening is tried by a child running as "nobody".
void TestDevicePort::openingWithoutAccessNamesTheGroup() {
    PtyPair pty;
    const group* dialout = ::getgrnam("dialout");
    const passwd* nobody = ::getpwnam("nobody");
    if (!dialout || !nobody)
        QSKIP("needs the group dialout and the user nobody");
    const QByteArray slave = pty.slavePath().toLocal8Bit();
    // Owner stays the current user, group becomes dialout and the mode 0660, so others cannot open
    // the slave.
    QCOMPARE(::chown(slave.constData(), ::getuid(), dialout->gr_gid), 0);
    QCOMPARE(::chmod(slave.constData(), 0660), 0);

    int toParent[2];
    QCOMPARE(::pipe(toParent), 0);
    const uid_t nobodyUid = nobody->pw_uid;
    const gid_t nobodyGid = nobody->pw_gid;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(toParent[0]);
        // When root, supplementary groups are dropped and the gid is set before the uid, since
        // after setuid the gid could no longer be changed. Exit code 2 marks a failed drop.
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGid) != 0 || ::setuid(nobodyUid) != 0))
            ::_exit(2);
        auto port = portOn(pty.slavePath());
        port->setCommPort(PortNumber);
        const auto failure = port->setPortOpen(true);
        // The child reports reason, details and failure number, one per line. It writes 0 if
        // opening somehow succeeded.
        const QByteArray told = (port->openRefusal().reason + u'\n' + port->openRefusal().details +
                                 u'\n' + QString::number(failure ? failure->number : 0))
                                    .toUtf8();
        const bool sent =
            ::write(toParent[1], told.constData(), size_t(told.size())) == ssize_t(told.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(toParent[1]);
    QByteArray told;
    char buffer[1024];
    // Reads until end of file, which comes once the child has exited, since the parent's own write
    // end was closed just above.
    for (ssize_t n; (n = ::read(toParent[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    ::close(toParent[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    // Exit status 0 means the child dropped its rights and wrote its whole report.
    QCOMPARE(WEXITSTATUS(status), 0);

    const QStringList lines = QString::fromUtf8(told).split(u'\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Нет доступа: группа dialout"));
    QVERIFY(lines[1].contains(pty.slavePath()));
    QVERIFY(lines[1].contains(u"группа dialout"));
    // The failure number is the last line.
    QCOMPARE(lines[2].toInt(), PortFailures::PortNotAvailable);
}

void TestDevicePort::lineFormatAtOpening_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("twoStopBits");

    QTest::newRow("8 data bits, 1 stop bit") << "9600,N,8,1" << true << false;
    QTest::newRow("2 stop bits") << "115200,N,8,2" << true << true;
    // One and a half is sent as two: termios has nothing in between.
    QTest::newRow("1.5 stop bits") << "19200,N,8,1.5" << true << true;
    // Written with a comma, 1,5 splits into five fields, and DevicePort still reads it as one and
    // a half stop bits.
    QTest::newRow("1,5 stop bits") << "19200,N,8,1,5" << true << true;
    // 14400 is not a standard speed, yet opening succeeds.
    QTest::newRow("non-standard speed") << "14400,N,8,1" << true << false;
    // A pseudo-terminal keeps 8 data bits whatever it is told.
    QTest::newRow("7 data bits refused") << "9600,N,7,1" << false << false;
    QTest::newRow("5 data bits refused") << "2400,N,5,1.5" << false << false;
    // ... and drops parity.
    QTest::newRow("even parity refused") << "9600,E,8,1" << false << false;
}

void TestDevicePort::lineFormatAtOpening() {
    QFETCH(QString, settings);
    QFETCH(bool, opens);
    QFETCH(bool, twoStopBits);

    PtyPair pty;
    auto port = portOn(pty.slavePath());
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setSettings(settings));

    const auto failure = port->setPortOpen(true);
    QCOMPARE(port->portOpen(), opens);
    // Failure and open state must agree: an empty failure exactly when the port opened.
    QCOMPARE(!failure, opens);
    if (!opens) {
        QCOMPARE(failure->number, PortFailures::SettingsRefused);
        QVERIFY(failure->description.contains(settings));
        QCOMPARE(port->openRefusal().reason, QStringLiteral("Настройки не приняты"));
        QVERIFY(port->openRefusal().details.contains(settings));
        return;
    }
    // A successful opening leaves no refusal behind.
    QVERIFY(port->openRefusal().isEmpty());
    termios tio{};
    // Reads the line format actually set on the slave: stop bits as the row expects, 8 data bits,
    // no parity.
    QCOMPARE(::tcgetattr(pty.slaveFd(), &tio), 0);
    QCOMPARE(bool(tio.c_cflag & CSTOPB), twoStopBits);
    QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
    QVERIFY(!(tio.c_cflag & PARENB));
}

void TestDevicePort::malformedSettingsKeepThePreviousOnes() {
    // No device is mapped; settings can be set and checked while closed.
    DevicePort port([](int) { return QString(); });
    QVERIFY(!port.setSettings("19200,N,8,2"));

    // X is no parity letter, so the string is malformed, reported as InvalidPropertyValue, and the
    // previous settings stay.
    const auto failure = port.setSettings("19200,X,8,1");
    QVERIFY(failure);
    QCOMPARE(failure->number, PortFailures::InvalidPropertyValue);
    QCOMPARE(port.settings(), QString("19200,N,8,2"));
}

void TestDevicePort::refusedSettingsWhileOpenKeepThePreviousOnes() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);
    QVERIFY(!port->setSettings("38400,N,8,2"));

    // While open the settings are applied at once; the pty refuses 6 data bits, giving
    // SettingsRefused.
    const auto failure = port->setSettings("38400,N,6,1");
    QVERIFY(failure);
    QCOMPARE(failure->number, PortFailures::SettingsRefused);
    QVERIFY(failure->description.contains(u"38400,N,6,1"));
    QCOMPARE(port->settings(), QString("38400,N,8,2"));
    QVERIFY(port->portOpen());
    termios tio{};
    QCOMPARE(::tcgetattr(pty.slaveFd(), &tio), 0);
    // The device keeps the two stop bits from before, and the port stays usable for data.
    QVERIFY(tio.c_cflag & CSTOPB);
    QVERIFY(!port->output("still"));
    QCOMPARE(pty.readMaster(WaitMs, 5), QByteArray("still"));
}

void TestDevicePort::portNumberIsFixedWhileOpen() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);

    // While open the number cannot change: PortAlreadyOpen, and the old number stays.
    const auto failure = port->setCommPort(4);
    QVERIFY(failure);
    QCOMPARE(failure->number, PortFailures::PortAlreadyOpen);
    QCOMPARE(port->commPort(), PortNumber);

    QVERIFY(!port->setPortOpen(false));
    // Even when closed, 0 is refused, while 4 is taken.
    QVERIFY(port->setCommPort(0));
    QVERIFY(!port->setCommPort(4));
    QCOMPARE(port->commPort(), 4);
}

void TestDevicePort::outputLinesSetWhileClosedAreKeptWithoutNoise() {
    PtyPair pty;
    auto port = portOn(pty.slavePath());
    QVERIFY(!port->setCommPort(PortNumber));
    QSignalSpy notifications(port.get(), &SerialPort::onComm);
    QSignalSpy lost(port.get(), &SerialPort::deviceLost);

    // Set while closed, RTS is remembered and DTR keeps its default off.
    port->setRtsEnable(true);
    QVERIFY(port->rtsEnable());
    QVERIFY(!port->dtrEnable());

    // A pseudo-terminal has no modem lines: the calls fail inside, quietly.
    QVERIFY(!port->setPortOpen(true));
    QVERIFY(port->rtsEnable());
    QVERIFY(!port->dtrEnable());
    port->setDtrEnable(true);
    port->setRtsEnable(false);
    QVERIFY(port->dtrEnable());
    QVERIFY(!port->rtsEnable());
    // Waiting five poll intervals gives the line polling time to raise anything, yet neither
    // notifications nor a loss may appear.
    QTest::qWait(5 * DevicePort::LinePollIntervalMs);
    QVERIFY(port->portOpen());
    QCOMPARE(notifications.count(), 0);
    QCOMPARE(lost.count(), 0);

    // The line still works for data.
    QVERIFY(!port->output("x"));
    QCOMPARE(pty.readMaster(WaitMs), QByteArray("x"));
    QVERIFY(!port->setPortOpen(false));
    // DTR set while open is still reported after closing.
    QVERIFY(port->dtrEnable());
}

void TestDevicePort::inputLinesReadOffWithoutModemLines() {
    PtyPair pty;
    auto port = portOn(pty.slavePath());
    QVERIFY(!port->setCommPort(PortNumber));
    // With no modem lines, CD, CTS and DSR all read as off, both closed and after five poll
    // intervals open, and nothing is notified.
    QVERIFY(!port->cdHolding() && !port->ctsHolding() && !port->dsrHolding());

    QVERIFY(!port->setPortOpen(true));
    QSignalSpy notifications(port.get(), &SerialPort::onComm);
    QTest::qWait(5 * DevicePort::LinePollIntervalMs);
    QVERIFY(!port->cdHolding() && !port->ctsHolding() && !port->dsrHolding());
    QCOMPARE(notifications.count(), 0);
}

void TestDevicePort::deviceLossClosesThePortOnce() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);
    QSignalSpy lost(port.get(), &SerialPort::deviceLost);
    QSignalSpy notifications(port.get(), &SerialPort::onComm);

    // Closing the master makes reading the slave fail, which the port must treat as a lost device.
    pty.closeMaster();

    QVERIFY(lost.wait(WaitMs));
    // An extra wait makes sure no second deviceLost follows.
    QTest::qWait(300);
    QCOMPARE(lost.count(), 1);
    QVERIFY(!port->portOpen());
    // The signal's only argument is the Failure: ReadFailed, naming the slave path.
    const auto failure = lost.first().first().value<Failure>();
    QCOMPARE(failure.number, PortFailures::ReadFailed);
    QVERIFY(failure.description.contains(pty.slavePath()));
    QCOMPARE(port->output("x")->number, PortFailures::PortNotOpen);
    // At most one onComm may accompany the loss.
    QVERIFY(notifications.count() <= 1);

    // Closing again is harmless and raises nothing more.
    QVERIFY(!port->setPortOpen(false));
    QTest::qWait(100);
    QCOMPARE(lost.count(), 1);
}

// A device that does not read fills the system's output buffer. That is no
// loss: the port stays open, what is sent waits in order, and only past the
// bound is a send refused. The device then reads and gets every byte.
void TestDevicePort::deviceNotReadingKeepsThePortAndTheBytes() {
    PtyPair pty;
    auto port = openPortOn(pty);
    QVERIFY(port);
    QSignalSpy lost(port.get(), &SerialPort::deviceLost);

    QByteArray accepted;
    std::optional<Failure> refused;
    // Sends 1000-byte chunks until one is refused; the cap of 64 × MaxPendingBytes accepted bytes
    // ends the loop even if none ever is.
    for (int chunk = 0; !refused && accepted.size() < 64 * OutputBound::MaxPendingBytes; ++chunk) {
        QByteArray bytes(1000, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(chunk * 31 + i);
        refused = port->output(bytes);
        if (!refused)
            accepted += bytes;
        // Lets the port move pending bytes on to the system between chunks.
        QCoreApplication::processEvents();
    }
    QVERIFY(refused);
    // The refusal is a WriteFailed failure, and the room left is less than one chunk.
    QCOMPARE(refused->number, PortFailures::WriteFailed);
    QVERIFY(port->outputRoom() < 1000);
    QTest::qWait(200);
    QVERIFY(port->portOpen());
    QCOMPARE(lost.count(), 0);

    // Reading the master lets the device take up to 20 s to receive every accepted byte in order.
    const QByteArray arrived = pty.readMaster(20000, accepted.size());
    QCOMPARE(arrived.size(), accepted.size());
    QVERIFY(arrived == accepted);
    // Once drained, the full room of MaxPendingBytes comes back, and new output goes through
    // without any loss being reported.
    QTRY_COMPARE_WITH_TIMEOUT(port->outputRoom(), OutputBound::MaxPendingBytes, WaitMs);
    QVERIFY(!port->output("more"));
    QCOMPARE(pty.readMaster(WaitMs, 4), QByteArray("more"));
    QCOMPARE(lost.count(), 0);
}

QTEST_GUILESS_MAIN(TestDevicePort)
#include "tst_deviceport.moc"
