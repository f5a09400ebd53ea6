/*
 * Runs ser2net as a child process on a generated YAML configuration and watches it through the
 * kernel's TCP table. start picks a free port once and writes the configuration. It then launches
 * ser2net with an environment that carries the modem shim only when a state file is given. Finally
 * it polls until the port listens or the child dies. stop terminates the child, then kills it, and
 * keeps what it printed so output() still has it afterwards.
 */
#include "support/Ser2NetServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

namespace {

const QString Program = QStringLiteral("ser2net");

// Searches PATH first, then two sbin folders that PATH often leaves out.
QString findProgram() {
    const QString found = QStandardPaths::findExecutable(Program);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(
        Program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
}

} // namespace

Ser2NetServer::Ser2NetServer(QString devicePath, Kind kind, QString modemStateFile)
    : devicePath_(std::move(devicePath)), kind_(kind), modemStateFile_(std::move(modemStateFile)) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

Ser2NetServer::~Ser2NetServer() {
    stop();
}

bool Ser2NetServer::installed() {
    return !findProgram().isEmpty();
}

QString Ser2NetServer::address() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(kind_ == Kind::Rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp"))
        .arg(port_);
}

quint16 Ser2NetServer::freePort() {
    // The probe closes when it goes out of scope, so the port is free only at that moment; another
    // program can take it before ser2net does.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Read from the kernel's socket table, so that no connection is spent on the
// check: ser2net serves one client at a time.
int Ser2NetServer::socketsOn(quint16 port, const QByteArray& state) {
    const QByteArray local =
        "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        // simplified drops the leading spaces, so fields[1] is the local address and fields[3] the
        // state.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[1] == local && fields[3] == state)
            ++count;
    }
    return count;
}

bool Ser2NetServer::listening(quint16 port) {
    // 0A is the kernel's listening state.
    return socketsOn(port, "0A") > 0;
}

int Ser2NetServer::clients() const {
    // 01 is an established connection.
    return socketsOn(port_, "01");
}

bool Ser2NetServer::start() {
    // A restart serves the same address again.
    if (port_ == 0)
        port_ = freePort();
    const QString accepter =
        kind_ == Kind::Rfc2217 ? QStringLiteral("telnet(rfc2217),tcp") : QStringLiteral("tcp");
    // Without a modem-line shim the pseudo-terminal has no lines, and "local"
    // tells ser2net not to watch them.
    const QString lineOption = modemStateFile_.isEmpty() ? QStringLiteral(",local") : QString();
    const QString config = QStringLiteral("connection: &device\n"
                                          "    accepter: %1,127.0.0.1,%2\n"
                                          "    connector: serialdev,%3,9600n81%4\n%5")
                               .arg(accepter)
                               .arg(port_)
                               .arg(devicePath_, lineOption,
                                    kickOldUser_ ? QStringLiteral("    options:\n"
                                                                  "      kickolduser: true\n")
                                                 : QString());
    QFile file(dir_.filePath(QStringLiteral("ser2net.yaml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return false;
    file.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so a preload in the test's own process does not reach ser2net; the shim is added
    // back only with a state file.
    env.remove(QStringLiteral("LD_PRELOAD"));
#ifdef VARNOLT_MODEMSHIM_PATH
    if (!modemStateFile_.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VARNOLT_MODEMSHIM_PATH));
        env.insert(QStringLiteral("VARNOLT_MODEM_STATE"), modemStateFile_);
    }
#endif
    process_.setProcessEnvironment(env);
    // -n: foreground; -u: no UUCP lock files; its own pid file.
    process_.start(findProgram(), {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"),
                                   file.fileName(), QStringLiteral("-P"),
                                   dir_.filePath(QStringLiteral("ser2net.pid"))});
    if (!process_.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(10000);
    // qWait runs the event loop between checks, and a child that exits ends the wait at once.
    while (!listening(port_)) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void Ser2NetServer::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // Read after the finish, so the last output is kept for output().
    output_ += process_.readAll();
}

QByteArray Ser2NetServer::output() {
    output_ += process_.readAll();
    return output_;
}
