#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <optional>
#include <vector>

// A TCP relay on 127.0.0.1 between the port and a server: the network link
// that the bench drops and restores. Like a real link it takes every
// connection, each to a server connection of its own, so that a client's new
// connection never waits for its old one to end; what the server decides
// about two connections at once is the server's. What the server sends is
// passed on and counted, and an end on either side ends the other.
class LinkRelay : public QObject {
public:
    explicit LinkRelay(quint16 serverPort);
    bool listen();
    quint16 port() const { return port_; }
    // Bytes passed from the server to the clients since the start.
    qint64 passed() const { return passed_; }
    // The passed bytes one by one, in order, for checking what the client
    // showed; nothing while all of them have been taken. Taken bytes are let
    // go, so that a long run's memory stays the port's.
    std::optional<std::uint8_t> takePassedByte();
    // Connections taken since the start.
    int connections() const { return connections_; }
    // The link drops: what the clients were sent still reaches them, then
    // their connections end, and so do the server's.
    void drop();
    // No link to the server while it is down: connections are refused, as
    // the server's own port refuses them, and taken again on the same port.
    void pause() { listener_.close(); }
    bool resume() { return listener_.listen(QHostAddress::LocalHost, port_); }

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
    };

    void accept();
    void pass(const Pair& pair);
    void forgetEnded();

    quint16 serverPort_;
    QTcpServer listener_;
    std::vector<Pair> pairs_;
    quint16 port_ = 0;
    qint64 passed_ = 0;
    QByteArray passedBytes_;
    qsizetype taken_ = 0;
    int connections_ = 0;
};
