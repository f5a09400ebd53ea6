#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A TCP relay on 127.0.0.1 between the port and a server: the network link
// that the bench drops and restores. One client at a time; what the server
// sends is passed on and counted, and an end on either side ends the other.
class LinkRelay : public QObject {
public:
    explicit LinkRelay(quint16 serverPort);
    bool listen();
    quint16 port() const { return port_; }
    // Bytes passed from the server to the client since the start.
    qint64 passed() const { return passed_; }
    // The link drops: what the client was sent still reaches it, then the
    // client's connection ends, and so does the server's.
    void drop();
    // No link to the server while it is down: connections are refused, as
    // the server's own port refuses them, and taken again on the same port.
    void pause() { listener_.close(); }
    bool resume() { return listener_.listen(QHostAddress::LocalHost, port_); }

private:
    void accept();
    void pass();

    quint16 serverPort_;
    QTcpServer listener_;
    QPointer<QTcpSocket> client_;
    QPointer<QTcpSocket> server_;
    quint16 port_ = 0;
    qint64 passed_ = 0;
};
