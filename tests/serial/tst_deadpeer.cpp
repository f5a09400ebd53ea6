/*
 * Checks that a NetworkPort connected to a ScriptedServer reports deviceLost and closes once the
 * server's packets are silently dropped, both when the port sits idle and when it keeps sending.
 * initTestCase must run first. It skips unless the process is root and nft exists, moves the
 * process into a network namespace of its own and brings its loopback up. Everything created
 * afterwards, the server included, lives in that namespace. Each data row adds nftables rules that
 * drop the server's traffic and deletes the table again at its end.
 */
#include "serial/NetworkPort.h"
#include "support/ScriptedServer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sched.h>
#include <unistd.h>

// A server that stops answering, as one that loses power or behind a pulled
// cable: the test moves itself into a network namespace of its own, brings
// its loopback up and drops the server's packets there with nftables.
namespace {

constexpr int PortNumber = 7;

// Looks the program up in the usual system folders and runs it. Returns true only if it finishes
// within 10 s, exits normally and returns code 0.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin", "/usr/bin"}),
                  arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Hands nft a script on standard input ("-f -"). The script makes a table deadpeer whose
// input-hook chain drops TCP packets with this port as source or as destination, so traffic in
// both directions of the connection vanishes without any reset.
bool dropPacketsOf(quint16 port) {
    const QString rule = QStringLiteral("add table ip deadpeer\n"
                                        "add chain ip deadpeer in { type filter hook input "
                                        "priority 0; }\n"
                                        "add rule ip deadpeer in tcp sport %1 drop\n"
                                        "add rule ip deadpeer in tcp dport %1 drop\n")
                             .arg(port);
    QProcess nft;
    nft.start(QStandardPaths::findExecutable(QStringLiteral("nft"), {"/usr/sbin", "/sbin"}),
              {QStringLiteral("-f"), QStringLiteral("-")});
    nft.write(rule.toUtf8());
    // Closing the write channel gives nft the end of its script, so it can finish and exit.
    nft.closeWriteChannel();
    return nft.waitForFinished(10000) && nft.exitCode() == 0;
}

} // namespace

class TestDeadPeer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void serverThatStopsAnsweringIsALoss_data();
    void serverThatStopsAnsweringIsALoss();

private:
    // Set only after the namespace exists and loopback is up. The test function checks it before
    // touching nftables, so rules are only added inside that namespace.
    bool isolated_ = false;
};

void TestDeadPeer::initTestCase() {
    if (::geteuid() != 0)
        QSKIP("needs root for a network namespace of its own");
    if (QStandardPaths::findExecutable(QStringLiteral("nft"), {"/usr/sbin", "/sbin"}).isEmpty())
        QSKIP("nftables is not installed (scripts/setup.sh installs it)");
    // The new namespace starts with only a loopback device that is down, hence the ip call right
    // after.
    if (::unshare(CLONE_NEWNET) != 0)
        QSKIP("this machine gives no network namespace of its own");
    QVERIFY(run(QStringLiteral("ip"), {"link", "set", "lo", "up"}));
    isolated_ = true;
}

void TestDeadPeer::serverThatStopsAnsweringIsALoss_data() {
    QTest::addColumn<bool>("sending");
    QTest::newRow("idle") << false;
    QTest::newRow("sending") << true;
}

// Noticed by keep-alive when idle and by the unacknowledged bytes when
// sending, well before the kernel's own quarter of an hour.
void TestDeadPeer::serverThatStopsAnsweringIsALoss() {
    QFETCH(bool, sending);
    QVERIFY(isolated_);
    ScriptedServer server;
    server.setMode(ScriptedServer::Mode::Hold, QByteArray(1024, 'g'));
    // Number 7 resolves to the server's address; any other number resolves to an empty string.
    NetworkPort port([&](int n) { return n == PortNumber ? server.address() : QString(); });
    QVERIFY(!port.setCommPort(PortNumber));
    QVERIFY(!port.setPortOpen(true));
    qsizetype received = 0;
    connect(&port, &SerialPort::onComm, this, [&] { received += port.input().size(); });
    // Receiving the 1024 bytes the server was set up with shows the connection is live before
    // anything is dropped.
    QTRY_COMPARE_WITH_TIMEOUT(received, 1024, 5000);
    QSignalSpy lost(&port, &SerialPort::deviceLost);

    QVERIFY(dropPacketsOf(server.port()));
    QTimer sender;
    connect(&sender, &QTimer::timeout, this, [&] { port.output("ping"); });
    // In the "sending" row a ping goes out every 500 ms, so unacknowledged bytes pile up; the
    // "idle" row sends nothing.
    if (sending)
        sender.start(500);
    // Allows DeadPeerMs plus 10 s of margin for exactly one loss.
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, NetworkPort::DeadPeerMs + 10000);
    QVERIFY(!port.portOpen());
    // Removing the table lets the next row add its rules to a fresh table.
    QVERIFY(run(QStringLiteral("nft"), {"delete", "table", "ip", "deadpeer"}));
}

QTEST_GUILESS_MAIN(TestDeadPeer)
#include "tst_deadpeer.moc"
