/*
 * Pairs each connection accepted on localhost with a new socket to the server port and copies
 * bytes both ways: the client's as they arrive, the server's through pass, which also counts them
 * and keeps them for takePassedByte. Each pair sits in pairs_ as two QPointers, which become null
 * once Qt deletes the sockets, so forgetEnded can remove the pairs whose two sockets are both
 * gone.
 */
#include "bench/LinkRelay.h"

LinkRelay::LinkRelay(quint16 serverPort) : serverPort_(serverPort) {
    connect(&listener_, &QTcpServer::newConnection, this, &LinkRelay::accept);
}

bool LinkRelay::listen() {
    if (!listener_.listen(QHostAddress::LocalHost))
        return false;
    port_ = listener_.serverPort();
    return true;
}

void LinkRelay::accept() {
    forgetEnded();
    // Bytes the client sends before the server connection is up stay in the client's buffer; the
    // connected handler below sends them.
    while (QTcpSocket* next = listener_.nextPendingConnection()) {
        ++connections_;
        const Pair pair{next, new QTcpSocket(this)};
        pairs_.push_back(pair);
        const QPointer<QTcpSocket> client = pair.client;
        const QPointer<QTcpSocket> server = pair.server;
        connect(server, &QTcpSocket::readyRead, this, [this, pair] { pass(pair); });
        connect(client, &QTcpSocket::readyRead, server, [client, server] {
            if (client && server->state() == QAbstractSocket::ConnectedState)
                server->write(client->readAll());
        });
        connect(server, &QTcpSocket::connected, server, [client, server] {
            if (client)
                server->write(client->readAll());
        });
        // An end on one side ends the other, after what is on its way.
        connect(server, &QTcpSocket::disconnected, this, [this, pair] {
            // The server's last readable bytes are passed on before the client is told to end.
            pass(pair);
            if (pair.client)
                pair.client->disconnectFromHost();
            if (pair.server)
                pair.server->deleteLater();
        });
        connect(server, &QTcpSocket::errorOccurred, client, [client] {
            if (client)
                client->disconnectFromHost();
        });
        // The client's end aborts the server connection at once, so nothing more is read from it
        // for that client.
        connect(client, &QTcpSocket::disconnected, this, [client, server] {
            if (server)
                server->abort();
            if (client)
                client->deleteLater();
        });
        server->connectToHost(QHostAddress::LocalHost, serverPort_);
    }
}

void LinkRelay::pass(const Pair& pair) {
    if (!pair.server || !pair.client || !pair.server->isOpen() || !pair.client->isOpen())
        return;
    const QByteArray bytes = pair.server->readAll();
    passed_ += bytes.size();
    passedBytes_ += bytes;
    pair.client->write(bytes);
}

std::optional<std::uint8_t> LinkRelay::takePassedByte() {
    if (taken_ >= passedBytes_.size())
        return std::nullopt;
    const auto byte = std::uint8_t(passedBytes_.at(taken_++));
    // Once 64 KiB have been taken, the taken front of the buffer is removed and taken_ starts
    // again at 0.
    if (taken_ >= 64 * 1024) {
        passedBytes_.remove(0, taken_);
        passedBytes_.squeeze();
        taken_ = 0;
    }
    return byte;
}

void LinkRelay::forgetEnded() {
    std::erase_if(pairs_, [](const Pair& p) { return !p.client && !p.server; });
}

void LinkRelay::drop() {
    forgetEnded();
    // Works on a copy of the pairs: each server is passed what it holds and then aborted, and each
    // client disconnects gracefully, so bytes already written to it still go out.
    const std::vector<Pair> ending = pairs_;
    for (const Pair& pair : ending) {
        if (pair.server) {
            pass(pair);
            pair.server->abort();
        }
        if (pair.client)
            pair.client->disconnectFromHost();
    }
}
