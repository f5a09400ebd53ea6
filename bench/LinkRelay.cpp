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
    while (QTcpSocket* next = listener_.nextPendingConnection()) {
        if (client_) {
            next->abort();
            next->deleteLater();
            continue;
        }
        client_ = next;
        server_ = new QTcpSocket(this);
        const QPointer<QTcpSocket> client = client_;
        const QPointer<QTcpSocket> server = server_;
        connect(server, &QTcpSocket::readyRead, this, &LinkRelay::pass);
        connect(client, &QTcpSocket::readyRead, server, [client, server] {
            if (client && server->state() == QAbstractSocket::ConnectedState)
                server->write(client->readAll());
        });
        connect(server, &QTcpSocket::connected, server, [client, server] {
            if (client)
                server->write(client->readAll());
        });
        // An end on one side ends the other, after what is on its way.
        connect(server, &QTcpSocket::disconnected, this, [this, client, server] {
            pass();
            if (client)
                client->disconnectFromHost();
            if (server)
                server->deleteLater();
        });
        connect(server, &QTcpSocket::errorOccurred, client, [client] {
            if (client)
                client->disconnectFromHost();
        });
        connect(client, &QTcpSocket::disconnected, this, [client, server] {
            if (server)
                server->abort();
            if (client)
                client->deleteLater();
        });
        server->connectToHost(QHostAddress::LocalHost, serverPort_);
    }
}

void LinkRelay::pass() {
    if (!server_ || !client_ || !server_->isOpen() || !client_->isOpen())
        return;
    const QByteArray bytes = server_->readAll();
    passed_ += bytes.size();
    client_->write(bytes);
}

void LinkRelay::drop() {
    if (server_) {
        pass();
        server_->abort();
    }
    if (client_)
        client_->disconnectFromHost();
}
