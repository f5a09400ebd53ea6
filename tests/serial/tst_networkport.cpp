#include "serial/DeviceSpeed.h"
#include "serial/NetworkPort.h"
#include "serial/PortFailures.h"
#include "support/PtyPair.h"
#include "support/Ser2NetServer.h"
#include "support/TempProgramFolder.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sys/ioctl.h>
#include <termios.h>

// The network port against ser2net on 127.0.0.1, which serves a
// pseudo-terminal: the test plays the device on the pty's master and reads the
// line format ser2net gives the pty from its slave.
namespace {

constexpr int PortNumber = 7;
constexpr int WaitMs = 5000;
using Kind = Ser2NetServer::Kind;

std::unique_ptr<NetworkPort> portAt(const QString& address) {
    return std::make_unique<NetworkPort>(
        [address](int n) { return n == PortNumber ? address : QString(); });
}

QByteArray everyByteValue() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes + QByteArray(3, char(0xFF)) + "\xFF\xF0\xFF\xFA";
}

// Lines of the modem-state file the shim keeps for ser2net's device.
int modemBits(const TempProgramFolder& folder) {
    return folder.read(QStringLiteral("modem")).trimmed().toInt();
}

} // namespace

class TestNetworkPort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void bytesPassBothWaysUnchanged_data();
    void bytesPassBothWaysUnchanged();
    void lineSettingsReachTheDevice();
    void settingsTheServerDoesNotTakeAreRefused();
    void speedParityAndFlowControlTravel_data();
    void speedParityAndFlowControlTravel();
    void outputLinesReachTheDeviceAndInputLinesAreNotified();
    void rawTcpHasNoLines();
    void roomTakenCountsWhatGoesOnTheWire_data();
    void roomTakenCountsWhatGoesOnTheWire();
    void droppedConnectionIsOneDeviceLoss();
    void serverThatDoesNotAnswerFailsWithinTheBound_data();
    void serverThatDoesNotAnswerFailsWithinTheBound();
    void absentAddressFails();
};

void TestNetworkPort::init() {
    if (!Ser2NetServer::installed())
        QSKIP("ser2net is not installed (scripts/setup.sh installs it)");
}

void TestNetworkPort::bytesPassBothWaysUnchanged_data() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("rfc2217") << Kind::Rfc2217;
    QTest::newRow("raw tcp") << Kind::RawTcp;
}

// 0xFF is telnet's escape byte; every value, runs of it and what would read as
// commands must arrive as sent, each way.
void TestNetworkPort::bytesPassBothWaysUnchanged() {
    QFETCH(Kind, kind);
    PtyPair pty;
    Ser2NetServer server(pty.slavePath(), kind);
    QVERIFY2(server.start(), server.output().constData());
    auto port = portAt(server.address());
    QVERIFY(!port->setCommPort(PortNumber));
    const auto opened = port->setPortOpen(true);
    QVERIFY2(!opened, qPrintable(opened ? opened->description : QString()));

    QByteArray received;
    QList<int> codes;
    connect(port.get(), &SerialPort::onComm, this, [&] {
        codes.append(port->commEvent());
        if (port->commEvent() == SerialPort::EvReceive)
            received += port->input();
    });

    const QByteArray bytes = everyByteValue();
    QVERIFY(!port->output(bytes));
    QCOMPARE(pty.readMaster(WaitMs, bytes.size()), bytes);
    QVERIFY(codes.contains(SerialPort::EvSend));

    QVERIFY(pty.writeMaster(bytes));
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), bytes.size(), WaitMs);
    QCOMPARE(received, bytes);

    // A stream larger than the port reads ahead arrives whole and in order.
    QByteArray stream;
    for (int i = 0; stream.size() < 1'000'000; ++i)
        stream += bytes.left(i % bytes.size() + 1);
    received.clear();
    QVERIFY(pty.writeMaster(stream));
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), stream.size(), 4 * WaitMs);
    QVERIFY(received == stream);
    QVERIFY(codes.contains(SerialPort::EvReceive));
    QCOMPARE(port->input(), QByteArray());
}

void TestNetworkPort::lineSettingsReachTheDevice() {
    PtyPair pty;
    Ser2NetServer server(pty.slavePath(), Kind::Rfc2217);
    QVERIFY2(server.start(), server.output().constData());
    auto port = portAt(server.address());
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setSettings(QStringLiteral("19200,N,8,2")));
    QVERIFY(!port->setPortOpen(true));
    QCOMPARE(pty.speed(), speed_t(B19200));
    QVERIFY(pty.twoStopBits());

    // While open, the change waits for the server's answers.
    QVERIFY(!port->setSettings(QStringLiteral("2400,N,7,1")));
    QCOMPARE(port->settings(), QStringLiteral("2400,N,7,1"));
    QCOMPARE(pty.speed(), speed_t(B2400));
    QVERIFY(!pty.twoStopBits());

    // Data still flows after the change.
    QVERIFY(!port->output("ok"));
    QCOMPARE(pty.readMaster(WaitMs, 2), QByteArray("ok"));
}

// ser2net has no one and a half stop bits and leaves the setting unanswered;
// the opening fails like on a device that refuses the format.
void TestNetworkPort::settingsTheServerDoesNotTakeAreRefused() {
    PtyPair pty;
    Ser2NetServer server(pty.slavePath(), Kind::Rfc2217);
    QVERIFY2(server.start(), server.output().constData());
    auto port = portAt(server.address());
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setSettings(QStringLiteral("2400,N,5,1.5")));
    QElapsedTimer clock;
    clock.start();
    const auto failure = port->setPortOpen(true);
    QVERIFY(failure);
    QCOMPARE(failure->number, PortFailures::SettingsRefused);
    QVERIFY(!port->portOpen());
    QVERIFY(clock.elapsed() < 3000);

    // Refused while open, the port keeps its settings and stays open.
    QVERIFY(!port->setSettings(QStringLiteral("4800,N,8,1")));
    QVERIFY(!port->setPortOpen(true));
    QVERIFY(port->setSettings(QStringLiteral("4800,N,8,1.5")));
    QVERIFY(port->portOpen());
    QCOMPARE(port->settings(), QStringLiteral("4800,N,8,1"));
    QCOMPARE(pty.speed(), speed_t(B4800));
    QVERIFY(!pty.twoStopBits());
}

void TestNetworkPort::speedParityAndFlowControlTravel_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<LineSettings::FlowControl>("flow");
    QTest::addColumn<int>("deviceSpeed");

    using Flow = LineSettings::FlowControl;
    QTest::newRow("115200, RTS/CTS") << "115200,N,8,1" << Flow::RtsCts << 115200;
    QTest::newRow("921600, XON/XOFF") << "921600,N,8,1" << Flow::XonXoff << 921600;
    QTest::newRow("even parity") << "9600,E,8,1" << Flow::None << 9600;
    QTest::newRow("odd speed") << "250000,N,8,1" << Flow::None << 250000;
}

// ser2net takes each request and sets its pseudo-terminal, which keeps the
// speed and the flow control (not the parity). What it refuses is in the test
// above and, answer by answer, in the scripted server's test.
void TestNetworkPort::speedParityAndFlowControlTravel() {
    QFETCH(QString, settings);
    QFETCH(LineSettings::FlowControl, flow);
    QFETCH(int, deviceSpeed);

    PtyPair pty;
    Ser2NetServer server(pty.slavePath(), Kind::Rfc2217);
    QVERIFY2(server.start(), server.output().constData());
    auto port = portAt(server.address());
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setSettings(settings));
    QVERIFY(!port->setFlowControl(flow));
    const auto failure = port->setPortOpen(true);
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QCOMPARE(DeviceSpeed::read(pty.slaveFd()), deviceSpeed);
    termios tio{};
    QCOMPARE(::tcgetattr(pty.slaveFd(), &tio), 0);
    QCOMPARE(bool(tio.c_cflag & CRTSCTS), flow == LineSettings::FlowControl::RtsCts);
    QCOMPARE(bool(tio.c_iflag & IXON), flow == LineSettings::FlowControl::XonXoff);
}

void TestNetworkPort::outputLinesReachTheDeviceAndInputLinesAreNotified() {
    TempProgramFolder folder;
    folder.write(QStringLiteral("modem"), QByteArray::number(TIOCM_CTS));
    PtyPair pty;
    Ser2NetServer server(pty.slavePath(), Kind::Rfc2217, folder.file(QStringLiteral("modem")));
    QVERIFY2(server.start(), server.output().constData());
    auto port = portAt(server.address());
    QVERIFY(!port->setCommPort(PortNumber));
    port->setDtrEnable(true);
    QVERIFY(!port->setPortOpen(true));

    QTRY_COMPARE_WITH_TIMEOUT(modemBits(folder) & (TIOCM_RTS | TIOCM_DTR), TIOCM_DTR, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(port->ctsHolding(), WaitMs);
    QVERIFY(!port->dsrHolding());
    QVERIFY(!port->cdHolding());

    port->setRtsEnable(true);
    port->setDtrEnable(false);
    QTRY_COMPARE_WITH_TIMEOUT(modemBits(folder) & (TIOCM_RTS | TIOCM_DTR), TIOCM_RTS, WaitMs);

    QList<int> codes;
    connect(port.get(), &SerialPort::onComm, this, [&] { codes.append(port->commEvent()); });
    folder.write(QStringLiteral("modem"),
                 QByteArray::number((modemBits(folder) & ~TIOCM_CTS) | TIOCM_DSR | TIOCM_CAR));
    QTRY_VERIFY_WITH_TIMEOUT(port->dsrHolding() && port->cdHolding(), WaitMs);
    QVERIFY(!port->ctsHolding());
    QVERIFY(codes.contains(SerialPort::EvCts));
    QVERIFY(codes.contains(SerialPort::EvDsr));
    QVERIFY(codes.contains(SerialPort::EvCd));
}

// Bytes only: settings are kept without effect, lines read off and the output
// lines are remembered, as on a device without modem lines.
void TestNetworkPort::rawTcpHasNoLines() {
    PtyPair pty;
    Ser2NetServer server(pty.slavePath(), Kind::RawTcp);
    QVERIFY2(server.start(), server.output().constData());
    auto port = portAt(server.address());
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setSettings(QStringLiteral("1200,N,5,1.5")));
    port->setRtsEnable(true);
    QVERIFY(!port->setPortOpen(true));
    QVERIFY(!port->setSettings(QStringLiteral("2400,N,6,2")));
    QCOMPARE(port->settings(), QStringLiteral("2400,N,6,2"));
    QVERIFY(!port->output("raw"));
    QCOMPARE(pty.readMaster(WaitMs, 3), QByteArray("raw"));
    // The device runs the format of ser2net's configuration; ser2net may apply it
    // a moment after its first bytes pass.
    QTRY_COMPARE_WITH_TIMEOUT(pty.speed(), speed_t(B9600), WaitMs);
    QVERIFY(!pty.twoStopBits());
    QVERIFY(port->rtsEnable());
    QVERIFY(!port->ctsHolding() && !port->dsrHolding() && !port->cdHolding());
}

void TestNetworkPort::roomTakenCountsWhatGoesOnTheWire_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("taken");
    // Telnet sends each 0xFF twice; raw TCP as it is.
    QTest::newRow("rfc2217") << Kind::Rfc2217 << qint64(7);
    QTest::newRow("raw tcp") << Kind::RawTcp << qint64(4);
}

void TestNetworkPort::roomTakenCountsWhatGoesOnTheWire() {
    QFETCH(Kind, kind);
    QFETCH(qint64, taken);
    PtyPair pty;
    Ser2NetServer server(pty.slavePath(), kind);
    QVERIFY2(server.start(), server.output().constData());
    auto port = portAt(server.address());
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setPortOpen(true));
    QCOMPARE(port->roomTaken(QByteArray("\xFF\x01\xFF\xFF", 4)), taken);
}

void TestNetworkPort::droppedConnectionIsOneDeviceLoss() {
    PtyPair pty;
    Ser2NetServer server(pty.slavePath(), Kind::Rfc2217);
    QVERIFY2(server.start(), server.output().constData());
    auto port = portAt(server.address());
    QVERIFY(!port->setCommPort(PortNumber));
    QVERIFY(!port->setPortOpen(true));
    QSignalSpy lost(port.get(), &SerialPort::deviceLost);
    // Used, so that its end is a loss and not a refused opening.
    qsizetype received = 0;
    connect(port.get(), &SerialPort::onComm, this, [&] { received += port->input().size(); });
    QVERIFY(pty.writeMaster(QByteArray(1024, 'u')));
    QTRY_COMPARE_WITH_TIMEOUT(received, 1024, WaitMs);

    server.stop();
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, WaitMs);
    QVERIFY(!port->portOpen());
    const Failure failure = lost.at(0).at(0).value<Failure>();
    QCOMPARE(failure.number, PortFailures::ReadFailed);
    QVERIFY(failure.description.contains(QStringLiteral("COM7")));
    QTest::qWait(300);
    QCOMPARE(lost.size(), 1);
    QVERIFY(port->output("x"));
    // Closed again by hand, the port opens again once the server is back.
    QVERIFY(!port->setPortOpen(false));
    QVERIFY2(server.start(), server.output().constData());
    QVERIFY(!port->setPortOpen(true));
    QVERIFY(!port->output("again"));
    QCOMPARE(pty.readMaster(WaitMs, 5), QByteArray("again"));
}

void TestNetworkPort::serverThatDoesNotAnswerFailsWithinTheBound_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("silentServer");
    // Takes the connection and never speaks telnet.
    QTest::newRow("silent telnet server") << "rfc2217://127.0.0.1:%1" << true;
    // TEST-NET-1: nothing answers there (or the route is refused at once).
    QTest::newRow("host that does not answer") << "tcp://192.0.2.1:7000" << false;
}

// The wait runs the event loop: the window keeps handling its events.
void TestNetworkPort::serverThatDoesNotAnswerFailsWithinTheBound() {
    QFETCH(QString, address);
    QFETCH(bool, silentServer);
    QTcpServer silent;
    if (silentServer) {
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        address = address.arg(silent.serverPort());
    }
    auto port = portAt(address);
    QVERIFY(!port->setCommPort(PortNumber));

    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer clock;
    clock.start();
    const auto failure = port->setPortOpen(true);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(failure);
    QCOMPARE(failure->number, PortFailures::PortNotAvailable);
    QVERIFY(!port->portOpen());
    QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    if (elapsed > 500)
        QVERIFY(ticks > 0);
}

void TestNetworkPort::absentAddressFails() {
    const quint16 closed = Ser2NetServer::freePort();
    auto port = portAt(QStringLiteral("rfc2217://127.0.0.1:%1").arg(closed));
    QVERIFY(!port->setCommPort(PortNumber));
    const auto refused = port->setPortOpen(true);
    QVERIFY(refused);
    QCOMPARE(refused->number, PortFailures::PortNotAvailable);
    QVERIFY(!port->portOpen());

    QVERIFY(!port->setCommPort(PortNumber + 1));
    const auto unmapped = port->setPortOpen(true);
    QVERIFY(unmapped);
    QCOMPARE(unmapped->number, PortFailures::InvalidPortNumber);
}

QTEST_GUILESS_MAIN(TestNetworkPort)
#include "tst_networkport.moc"
