#include "serial/DevicePort.h"
#include "serial/MappedPort.h"
#include "serial/NetworkPort.h"
#include "support/FakeSerialPort.h"
#include "support/PtyPair.h"
#include "support/Ser2NetServer.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

// What the window relies on from every port, checked on each kind: the fake
// the window tests use, a device port on a pseudo-terminal and a network port
// on ser2net.
namespace {

constexpr int PortNumber = 7;
constexpr int WaitMs = 5000;

// One port of a kind, and the way its device goes away.
struct Subject {
    std::unique_ptr<SerialPort> port;
    std::function<void()> loseDevice;
    // Kept alive with the port.
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<Ser2NetServer> server;
};

using Maker = std::function<Subject()>;

Subject fake() {
    Subject s;
    auto port = std::make_unique<FakeSerialPort>();
    FakeSerialPort* raw = port.get();
    s.port = std::move(port);
    s.loseDevice = [raw] { raw->beginLoss(Failure{8020, QStringLiteral("COM7 was lost")}); };
    return s;
}

Subject devicePort() {
    Subject s;
    s.pty = std::make_unique<PtyPair>();
    const QString path = s.pty->slavePath();
    s.port =
        std::make_unique<DevicePort>([path](int n) { return n == PortNumber ? path : QString(); });
    PtyPair* pty = s.pty.get();
    s.loseDevice = [pty] { pty->closeMaster(); };
    return s;
}

Subject networkPort(Ser2NetServer::Kind kind) {
    Subject s;
    s.pty = std::make_unique<PtyPair>();
    s.server = std::make_unique<Ser2NetServer>(s.pty->slavePath(), kind);
    if (!s.server->start())
        return s;
    const QString address = s.server->address();
    s.port = std::make_unique<NetworkPort>(
        [address](int n) { return n == PortNumber ? address : QString(); });
    Ser2NetServer* server = s.server.get();
    s.loseDevice = [server] { server->stop(); };
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Maker)

class PortContractTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPortKeepsTheContract_data();
    void everyPortKeepsTheContract();
    void windowPortTracesWhatCrossesTheLine();
};

void PortContractTest::everyPortKeepsTheContract_data() {
    QTest::addColumn<Maker>("make");
    QTest::addColumn<bool>("needsSer2net");
    QTest::newRow("fake") << Maker(fake) << false;
    QTest::newRow("device on a pty") << Maker(devicePort) << false;
    QTest::newRow("network, rfc2217")
        << Maker([] { return networkPort(Ser2NetServer::Kind::Rfc2217); }) << true;
    QTest::newRow("network, tcp") << Maker([] { return networkPort(Ser2NetServer::Kind::RawTcp); })
                                  << true;
}

void PortContractTest::everyPortKeepsTheContract() {
    QFETCH(Maker, make);
    QFETCH(bool, needsSer2net);
    if (needsSer2net && !Ser2NetServer::installed())
        QSKIP("ser2net is not installed (scripts/setup.sh installs it)");
    Subject s = make();
    QVERIFY(s.port);
    SerialPort& port = *s.port;

    // Closed: writing fails, settings that do not parse keep the old ones.
    QVERIFY(!port.setCommPort(PortNumber));
    QVERIFY(port.output("x"));
    QVERIFY(!port.setSettings(QStringLiteral("19200,N,8,1")));
    QVERIFY(port.setSettings(QStringLiteral("fast,N,8,1")));
    QCOMPARE(port.settings(), QStringLiteral("19200,N,8,1"));

    // Open: the number is fixed, bad settings keep the old ones.
    const auto opened = port.setPortOpen(true);
    QVERIFY2(!opened, qPrintable(opened ? opened->description : QString()));
    QVERIFY(port.portOpen());
    QVERIFY(port.setCommPort(PortNumber + 1));
    QCOMPARE(port.commPort(), PortNumber);
    QVERIFY(port.setSettings(QStringLiteral("19200,N,9,1")));
    QCOMPARE(port.settings(), QStringLiteral("19200,N,8,1"));
    QVERIFY(!port.output("ok"));

    // A loss is reported once, and the port reads closed after it.
    QSignalSpy lost(&port, &SerialPort::deviceLost);
    s.loseDevice();
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, WaitMs);
    QVERIFY(!port.portOpen());
    QVERIFY(port.output("x"));
    QTest::qWait(300);
    QCOMPARE(lost.size(), 1);
    QVERIFY(!port.setPortOpen(false));
    QCOMPARE(lost.size(), 1);
}

// Time stamps, the sent lines shown and the running log all follow these two
// signals, so they must carry every data byte once, in order, and no write
// that failed.
void PortContractTest::windowPortTracesWhatCrossesTheLine() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    const QString path = pty.slavePath();
    MappedPort port([path](int n) { return n == PortNumber ? path : QString(); });
    QSignalSpy received(&port, &SerialPort::bytesReceived);
    QSignalSpy sent(&port, &SerialPort::bytesSent);
    QVERIFY(!port.setCommPort(PortNumber));
    QVERIFY(!port.setSettings(QStringLiteral("19200,N,8,1")));

    QVERIFY(port.output("refused while closed"));
    QVERIFY(!port.setPortOpen(true));
    QVERIFY(!port.output("one"));
    QVERIFY(!port.output("two"));
    QCOMPARE(pty.readMaster(WaitMs, 6), QByteArray("onetwo"));
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).at(0).toByteArray(), QByteArray("one"));
    QCOMPARE(sent.at(1).at(0).toByteArray(), QByteArray("two"));

    const QByteArray answer("\x00\xff back", 7);
    QVERIFY(pty.writeMaster(answer));
    QByteArray taken;
    QTRY_VERIFY_WITH_TIMEOUT((taken += port.input()).size() >= answer.size(), WaitMs);
    QByteArray traced;
    for (const QList<QVariant>& call : received)
        traced += call.at(0).toByteArray();
    QCOMPARE(traced, taken);
    QCOMPARE(traced, answer);
    QVERIFY(!port.setPortOpen(false));
    QVERIFY(port.output("x"));
    QCOMPARE(sent.size(), 2);
}

QTEST_GUILESS_MAIN(PortContractTest)
#include "tst_portcontract.moc"
