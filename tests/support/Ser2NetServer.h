#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// ser2net serving one device on 127.0.0.1, as a child of the test with its own
// configuration in a temporary folder and a free port. With a modem-state file,
// ser2net runs with the modem-line shim preloaded, so that a pseudo-terminal
// device has lines: the RTS and DTR it sets land in the file, the CTS, DSR and
// CD written there are what it reports.
class Ser2NetServer {
public:
    enum class Kind { Rfc2217, RawTcp };

    Ser2NetServer(QString devicePath, Kind kind, QString modemStateFile = {});
    ~Ser2NetServer();
    Ser2NetServer(const Ser2NetServer&) = delete;
    Ser2NetServer& operator=(const Ser2NetServer&) = delete;

    // With kickolduser, a new connection takes the device from the one that
    // holds it; without, it is refused with "Port already in use". Takes
    // effect at the next start.
    void setKickOldUser(bool on) { kickOldUser_ = on; }

    // Whether the ser2net program is installed.
    static bool installed();

    // Starts ser2net and waits until it listens; false when it does not. A
    // restart listens on the same port.
    bool start();
    // Ends ser2net (its connections drop) and waits for it.
    void stop();
    bool running() const { return process_.state() != QProcess::NotRunning; }

    quint16 port() const { return port_; }
    // "rfc2217://127.0.0.1:port" or "tcp://127.0.0.1:port".
    QString address() const;
    // What ser2net printed, for failure messages.
    QByteArray output();

    // A TCP port of 127.0.0.1 that nothing listens on at the moment.
    static quint16 freePort();
    // Whether something listens on the TCP port of 127.0.0.1.
    static bool listening(quint16 port);
    // Connections ser2net holds open now.
    int clients() const;

private:
    // Lines of the kernel's IPv4 socket table with this local port, by state.
    static int socketsOn(quint16 port, const QByteArray& state);

    QString devicePath_;
    Kind kind_;
    QString modemStateFile_;
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    bool kickOldUser_ = false;
    QByteArray output_;
};
