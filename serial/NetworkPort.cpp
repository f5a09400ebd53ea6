/*
 * Serves a COM port over TCP, as plain bytes or as a telnet session with the COM-port option,
 * whose line settings, flow control and modem lines go through session_. Opening dials, or takes a
 * connection the server watch already made, and spins nested event loops through waitFor until the
 * connection, and for RFC 2217 the option and the setting answers, are in or fail. Received bytes
 * collect in received_ and are announced through notify, which never nests handlers. An ended or
 * misbehaving connection passes through beginLoss and finishLoss, which close from the event loop
 * and emit deviceLost; while closed, the watch probes the server and emits deviceBack.
 */
#include "serial/NetworkPort.h"

#include "serial/ComPortOption.h"
#include "serial/OpenRefusal.h"
#include "serial/OutputBound.h"
#include "serial/PortArgumentChecks.h"
#include "serial/PortFailures.h"
#include "serial/TelnetCodec.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

NetworkPort::NetworkPort(AddressResolver resolver, QObject* parent)
    : SerialPort(parent), resolver_(std::move(resolver)), serverWatch_(new QTimer(this)) {
    serverWatch_->setInterval(ServerCheckMs);
    connect(serverWatch_, &QTimer::timeout, this, &NetworkPort::checkServer);
}

// The socket's signals are cut first, so aborting it raises no handler on a port being destroyed.
NetworkPort::~NetworkPort() {
    dropProbes();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

std::optional<Failure> NetworkPort::setCommPort(int n) {
    // Open or opening both count as open, so the number cannot change during the wait inside
    // open() either.
    if (auto failure = PortArgumentChecks::numberChangeFailure(portLabel(), open_ || opening_, n))
        return failure;
    commPort_ = n;
    return std::nullopt;
}

std::optional<Failure> NetworkPort::setFlowControl(LineSettings::FlowControl flow) {
    // Refused while open() waits in its event loop, which is when a handler could call here.
    if (opening_)
        return Failure{PortFailures::PortAlreadyOpen,
                       QStringLiteral("%1 is being opened").arg(portLabel())};
    const LineSettings::FlowControl before = flow_;
    flow_ = flow;
    // Only an open RFC 2217 port asks the server; otherwise flow_ is kept for the next opening.
    // The request resends the current line with the new flow and waits up to OpenTimeoutMs; on a
    // mismatch the old flow is restored and requested again if the connection still stands.
    if (portOpen() && isRfc2217() && flow != before) {
        requestLineSettings(line_);
        waitFor([this] { return session_.answered(); }, OpenTimeoutMs);
        if (auto failure = settingsAnswered(line_, settingsText_)) {
            flow_ = before;
            if (portOpen())
                requestLineSettings(line_);
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<Failure> NetworkPort::setSettings(const QString& settings) {
    const auto parsed = LineSettings::parse(settings);
    if (!parsed)
        return PortArgumentChecks::invalidSettings(settings);
    if (opening_)
        return Failure{PortFailures::PortAlreadyOpen,
                       QStringLiteral("%1 is being opened").arg(portLabel())};
    // The new settings are asked for and checked before line_ and settingsText_ change, so on a
    // refusal the kept settings are still those in force and are requested again; closed or raw
    // TCP ports just keep the new values.
    if (portOpen() && isRfc2217()) {
        requestLineSettings(*parsed);
        waitFor([this] { return session_.answered(); }, OpenTimeoutMs);
        if (auto failure = settingsAnswered(*parsed, settings)) {
            if (portOpen())
                requestLineSettings(line_);
            return failure;
        }
    }
    line_ = *parsed;
    settingsText_ = settings;
    return std::nullopt;
}

std::optional<Failure> NetworkPort::setPortOpen(bool open) {
    // Any call stops the watch, and a pending loss is finished first, emitting deviceLost before
    // the close or the new opening goes on.
    serverWatch_->stop();
    if (!open)
        dropProbes();
    if (lossPending_)
        finishLoss();
    if (!open) {
        close();
        return std::nullopt;
    }
    return this->open();
}

std::optional<Failure> NetworkPort::open() {
    if (open_ || opening_)
        return Failure{PortFailures::PortAlreadyOpen,
                       QStringLiteral("%1 is already open").arg(portLabel())};
    // The mapping is read at each opening; text that is not a well-formed address is reported as a
    // missing port.
    const QString text = resolver_ ? resolver_(commPort_) : QString();
    const auto address = NetworkAddress::parse(text);
    if (!address) {
        refusal_ = OpenRefusals::missing(portLabel(), text);
        return Failure{PortFailures::InvalidPortNumber,
                       QStringLiteral("%1 is not present").arg(portLabel())};
    }
    address_ = *address;
    refusal_ = {};

    // Every per-connection field is reset so that no answer, word, error or overrun of an earlier
    // connection counts toward this one.
    session_ = {};
    received_.clear();
    userDataQueued_ = false;
    socketError_.clear();
    lossKind_ = LossKind::Gone;
    dataSinceOpen_ = 0;
    words_.clear();
    openClock_.start();
    calledOff_ = false;
    accepted_ = false;
    overrun_.clear();

    opening_ = true;
    // A standby is used only if it was made to this same address and is still connected; otherwise
    // a new socket dials.
    QTcpSocket* const standby = takeStandby(address_);
    adopt(standby ? standby : new QTcpSocket(this));
    if (standby) {
        // The server took the watch's connection; the opening goes on from there.
        onConnected();
        if (socket_ && socket_->bytesAvailable() > 0)
            onReadyRead();
    } else {
        socket_->connectToHost(address_.host, address_.port);
    }
    // The wait ends early when the socket is gone (closed by a handler), on any error or on a
    // refused option; raw TCP is ready once connected, RFC 2217 once the option is agreed and the
    // settings answered.
    const auto ready = [this] {
        if (!socket_ || !socketError_.isEmpty() || session_.refused())
            return true;
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return false;
        return !isRfc2217() || (session_.agreed() && session_.answered());
    };
    const bool answered = waitFor(ready, OpenTimeoutMs);
    opening_ = false;

    std::optional<Failure> failure;
    const QString shown = addressText();
    // close() ran during the wait, so the opening ends quietly with no failure and no refusal.
    if (calledOff_) {
        refusal_ = {};
        return std::nullopt;
    }
    // Order of judgement: a server that accepted and then closed, or said anything, gives a
    // loss-type failure with its words; then a socket dropped during the wait, connection errors,
    // a refused option, a timeout, and last settings answered differently.
    if (socket_ && !socketError_.isEmpty() && (accepted_ || !words_.isEmpty())) {
        // The server took the connection and closed it again, saying why or not.
        failure = lossFailure(socketError_);
    } else if (!socket_) {
        failure = openFailure(
            QStringLiteral("closed while opening"), PortFailures::PortNotAvailable,
            QStringLiteral("Порт не открыт"),
            QStringLiteral("%1 не открыт: порт закрыт во время открытия.").arg(portLabel()));
    } else if (!socketError_.isEmpty()) {
        const bool unknownHost = socket_->error() == QAbstractSocket::HostNotFoundError;
        failure = openFailure(
            socketError_, PortFailures::PortNotAvailable,
            unknownHost ? QStringLiteral("Нет такого сервера")
                        : QStringLiteral("Сервер не принимает"),
            (unknownHost ? QStringLiteral("%1 не открыт: имя %2 не найдено (%3).")
                         : QStringLiteral("%1 не открыт: сервер %2 не принимает соединение (%3)."))
                .arg(portLabel(), shown, socketError_));
    } else if (session_.refused()) {
        failure = openFailure(
            QStringLiteral("the server does not offer the COM-port option"),
            PortFailures::SettingsRefused, QStringLiteral("Сервер без RFC 2217"),
            QStringLiteral("%1 не открыт: сервер %2 не управляет линией порта (RFC 2217); для "
                           "одних данных укажите tcp://.")
                .arg(portLabel(), shown));
    } else if (!answered && !(isRfc2217() && session_.agreed())) {
        failure = openFailure(QStringLiteral("no answer within %1 ms").arg(OpenTimeoutMs),
                              PortFailures::PortNotAvailable, QStringLiteral("Сервер не отвечает"),
                              QStringLiteral("%1 не открыт: сервер %2 не ответил за %3 с.")
                                  .arg(portLabel(), shown)
                                  .arg(OpenTimeoutMs / 1000));
    } else if (isRfc2217()) {
        failure = settingsAnswered(line_, settingsText_);
        if (failure)
            refusal_ = OpenRefusals::settingsRefused(portLabel(), shown, settingsText_);
    }
    if (failure) {
        close();
        return failure;
    }

    open_ = true;
    if (isRfc2217()) {
        sendOption(ComPortOption::setModemStateMask(ComPortOption::WatchedModemState));
        // Both lines are always written, so that the device shows what
        // rtsEnable() and dtrEnable() say.
        sendControl(dtr_ ? ComPortOption::DtrOn : ComPortOption::DtrOff);
        sendControl(rts_ ? ComPortOption::RtsOn : ComPortOption::RtsOff);
    }
    // Bytes that came with the answers get their notification now.
    if (!received_.isEmpty())
        QMetaObject::invokeMethod(this, &NetworkPort::deliverReceive, Qt::QueuedConnection);
    return std::nullopt;
}

std::optional<Failure> NetworkPort::openFailure(const QString& why, int number,
                                                const QString& reason, const QString& details) {
    refusal_ = OpenRefusal{reason, details};
    return Failure{
        number,
        QStringLiteral("%1 (%2) cannot be opened: %3").arg(portLabel(), addressText(), why)};
}

QString NetworkPort::addressText() const {
    return resolver_ ? resolver_(commPort_) : QString();
}

// The socket buffers at most ReadAheadBytes, so a server sending faster than input() drains is
// held back by TCP rather than by memory.
void NetworkPort::adopt(QTcpSocket* socket) {
    socket_ = socket;
    socket_->setParent(this);
    socket_->setReadBufferSize(ReadAheadBytes);
    connect(socket_, &QTcpSocket::connected, this, &NetworkPort::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &NetworkPort::onReadyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, &NetworkPort::onSocketError);
    connect(socket_, &QTcpSocket::disconnected, this, &NetworkPort::onDisconnected);
    connect(socket_, &QTcpSocket::bytesWritten, this, &NetworkPort::onBytesWritten);
}

void NetworkPort::close() {
    // Closing while open() waits marks the opening as called off, and wake() below ends the wait
    // so open() sees it at once.
    if (opening_)
        calledOff_ = true;
    open_ = false;
    opening_ = false;
    lossPending_ = false;
    received_.clear();
    // socket_ is cleared first so handlers and waits see the port as closed, and the old socket's
    // signals no longer reach this object.
    if (QTcpSocket* socket = socket_) {
        socket_ = nullptr;
        socket->disconnect(this);
        // What was written still leaves; the socket goes once it is out.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        // An unconnected socket goes at once; otherwise it has OpenTimeoutMs to send what it holds
        // and disconnect before it is aborted.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
        else
            QTimer::singleShot(OpenTimeoutMs, socket, [socket] { socket->abort(); });
    }
    wake();
}

// Each round runs a fresh nested loop that quits at the deadline or on wake(); the outer loop is
// restored afterwards, so nested waits wake the innermost one. done is asked once more at the end,
// so a condition met at the deadline still counts.
bool NetworkPort::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop* const outer = waitLoop_;
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        waitLoop_ = &loop;
        // At least 1 ms, so the timer always fires and ends the round even when no time is left.
        QTimer::singleShot(int(qMax<qint64>(1, deadline.remainingTime())), &loop,
                           &QEventLoop::quit);
        loop.exec();
        waitLoop_ = outer;
    }
    return done();
}

void NetworkPort::wake() {
    if (waitLoop_)
        waitLoop_->quit();
}

void NetworkPort::onConnected() {
    accepted_ = true;
    // Nagle's delay is turned off so small answers and typed bytes leave at once.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    watchPeer(socket_->socketDescriptor());
    if (isRfc2217())
        write(session_.start(line_, flow_));
    wake();
}

// Keepalive probes and a user timeout let the kernel end a connection to a peer that vanished
// without closing; the port then sees a socket error. A socket without a descriptor gets nothing.
void NetworkPort::watchPeer(qintptr descriptor) {
    if (descriptor < 0)
        return;
    const int fd = int(descriptor);
    const int on = 1;
    const int idle = KeepIdleS;
    const int interval = KeepIntervalS;
    const int probes = KeepProbes;
    const unsigned int timeout = DeadPeerMs;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeout, sizeof timeout);
}

void NetworkPort::onReadyRead() {
    if (!socket_)
        return;
    // One chunk per call; if the socket still holds bytes another call is queued, so a fast stream
    // does not keep the event loop inside this handler.
    const qsizetype before = received_.size();
    decodeChunk();
    // Announced only while open; bytes that come during the opening stay in received_ for open()
    // to announce.
    if (received_.size() > before && portOpen())
        deliverReceive();
    if (socket_ && socket_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &NetworkPort::onReadyRead, Qt::QueuedConnection);
    wake();
}

void NetworkPort::decodeChunk() {
    // At most ReadChunkBytes per call; under RFC 2217 the session takes telnet commands out,
    // returns the replies and modem changes, and appends the data bytes to received_.
    const QByteArray bytes = socket_->read(ReadChunkBytes);
    const qsizetype before = received_.size();
    if (isRfc2217()) {
        // The answers to one piece leave together.
        const ComPortSession::Step step = session_.feed(bytes, received_);
        if (!step.toSend.isEmpty())
            write(step.toSend);
        modemLinesChanged(step.modemChanged);
    } else {
        received_ += bytes;
    }
    keepWords(before);
    // More than OpeningBytes of data before the opening is done makes the opening fail.
    if (opening_ && received_.size() > OpeningBytes)
        overrun(QStringLiteral("sent more than %1 bytes before the opening was done")
                    .arg(OpeningBytes));
}

// Once: the connection is closed from the event loop, not inside the socket's
// notification, and nothing more is written meanwhile.
void NetworkPort::overrun(const QString& why) {
    // Only the first reason counts. While opening it becomes the socket error so open() fails with
    // it; once open, the loss starts from the event loop, and only if the port is still open then.
    if (!overrun_.isEmpty())
        return;
    overrun_ = why;
    if (opening_) {
        socketError_ = why;
        wake();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, why] {
            if (open_)
                beginLoss(why);
        },
        Qt::QueuedConnection);
}

// Everything the socket holds, decoded, without waiting for its notification.
void NetworkPort::readAll() {
    while (socket_ && socket_->bytesAvailable() > 0)
        decodeChunk();
}

void NetworkPort::keepWords(qsizetype from) {
    // dataSinceOpen_ counts every data byte, while words_ keeps only the first WordsBytes; a first
    // chunk of WordsBytes + 10 bytes keeps WordsBytes and drops 10.
    const qsizetype added = received_.size() - from;
    dataSinceOpen_ += added;
    if (words_.size() < WordsBytes)
        words_ += received_.mid(from, qMin(added, WordsBytes - words_.size()));
}

// The server's words as one line of printable text.
QString NetworkPort::wordsText() const {
    // Latin-1 gives one character per byte; non-printable ones become spaces and simplified()
    // trims and collapses them, so "busy\r\n" reads "busy".
    QString text = QString::fromLatin1(words_);
    for (QChar& c : text) {
        if (!c.isPrint())
            c = u' ';
    }
    return text.simplified();
}

// What ser2net says to a client when another one holds the port or takes it.
bool NetworkPort::wordsSayTaken() const {
    // A case-sensitive search anywhere in the kept words.
    static const QByteArray taken[] = {"already in use", "kicked off"};
    return std::any_of(std::begin(taken), std::end(taken),
                       [this](const QByteArray& w) { return words_.contains(w); });
}

// A close right after the opening, with no more than a few words from the
// server, is a refused opening; a close later, or after data, is a loss.
Failure NetworkPort::lossFailure(const QString& why) {
    const QString shown = addressText();
    const QString words = wordsText();
    const QString quoted = words.isEmpty() ? QString() : QStringLiteral(": \"%1\"").arg(words);
    // Judged in order: an overrun, words saying the port is taken, an early close, then a plain
    // loss. lossKind_ is set in each case; a plain loss leaves refusal_ as it was.
    if (!overrun_.isEmpty()) {
        lossKind_ = LossKind::ClosedAtOnce;
        refusal_ = OpenRefusal{QStringLiteral("Сервер шлёт лишнее"),
                               QStringLiteral("%1 (%2) закрыт: сервер шлёт больше, чем порт "
                                              "держит, или не читает ответы порта.")
                                   .arg(portLabel(), shown)};
        return Failure{
            PortFailures::PortNotAvailable,
            QStringLiteral("%1 (%2) closed: the server %3").arg(portLabel(), shown, overrun_)};
    }
    if (wordsSayTaken()) {
        lossKind_ = LossKind::TakenOver;
        refusal_ = OpenRefusals::takenOver(portLabel(), shown, words);
        return Failure{
            PortFailures::PortNotAvailable,
            QStringLiteral("%1 (%2) is held by another client%3").arg(portLabel(), shown, quoted)};
    }
    // Early means still opening, or within EarlyCloseMs of the start with no more data than the
    // words buffer holds, such as a short banner followed by a close.
    if (opening_ || (openClock_.elapsed() < EarlyCloseMs && dataSinceOpen_ <= WordsBytes)) {
        lossKind_ = words.isEmpty() ? LossKind::ClosedSilently : LossKind::ClosedAtOnce;
        refusal_ = OpenRefusals::closedAtOnce(portLabel(), shown, words);
        return Failure{PortFailures::PortNotAvailable,
                       QStringLiteral("%1 (%2) cannot be opened: the server closed the "
                                      "connection at once%3")
                           .arg(portLabel(), shown, quoted)};
    }
    lossKind_ = LossKind::Gone;
    return Failure{PortFailures::ReadFailed,
                   QStringLiteral("%1 (%2) was lost: %3").arg(portLabel(), shown, why)};
}

void NetworkPort::modemLinesChanged(quint8 changed) {
    static constexpr std::pair<quint8, int> watched[] = {
        {ComPortOption::CtsBit, EvCts},
        {ComPortOption::DsrBit, EvDsr},
        {ComPortOption::CdBit, EvCd},
    };
    // Each watched line whose change bit is set raises its own notification, in CTS, DSR, CD
    // order.
    for (const auto& [bit, code] : watched) {
        if ((changed & bit) && portOpen())
            notify(code);
    }
}

void NetworkPort::requestLineSettings(const LineSettings& line) {
    write(session_.requestLine(line, flow_));
}

// The server answers each setting with the value in force; one that differs,
// or no answer, is a refusal as a local device's.
std::optional<Failure> NetworkPort::settingsAnswered(const LineSettings& line,
                                                     const QString& text) const {
    // The session compares its recorded answers with the line and flow_, so a flow the server did
    // not take fails the same way as a speed.
    if (session_.answersMatch(line, flow_))
        return std::nullopt;
    return Failure{PortFailures::SettingsRefused,
                   QStringLiteral("%1 refuses the settings \"%2\"").arg(portLabel(), text)};
}

void NetworkPort::sendControl(quint8 value) {
    sendOption(ComPortOption::setControl(value));
}

void NetworkPort::sendOption(QByteArrayView payload) {
    write(Telnet::subnegotiation(ComPortOption::Option, payload));
}

void NetworkPort::write(const QByteArray& bytes) {
    // Nothing is written without an open socket or after an overrun, so a server that stopped
    // reading gets nothing more.
    if (!socket_ || !socket_->isOpen() || !overrun_.isEmpty())
        return;
    // Sends are bounded before they come here; what passes the bound is
    // answers the server does not read.
    if (socket_->bytesToWrite() + bytes.size() > OutputBound::MaxPendingBytes + AnswerBytes) {
        overrun(QStringLiteral("does not read the answers to its requests"));
        return;
    }
    socket_->write(bytes);
    // QTcpSocket writes its buffer only once the event loop runs again, which
    // would hold an answer back until the handler that sent it has finished.
    socket_->flush();
}

void NetworkPort::onSocketError(QAbstractSocket::SocketError error) {
    if (!socket_)
        return;
    const QString why = socket_->errorString();
    // During the opening the error only ends the wait; open() turns socketError_ into its failure.
    if (opening_) {
        socketError_ = why;
        wake();
        return;
    }
    // A full write buffer or a passing hiccup is no loss; the connection's end is.
    if (error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::NetworkError ||
        socket_->state() != QAbstractSocket::ConnectedState)
        beginLoss(why);
}

void NetworkPort::onDisconnected() {
    if (opening_) {
        // An error seen first keeps its text; a plain close supplies one.
        if (socketError_.isEmpty())
            socketError_ = QStringLiteral("the server closed the connection");
        wake();
        return;
    }
    beginLoss(QStringLiteral("the server closed the connection"));
}

void NetworkPort::onBytesWritten() {
    // EvSend is raised only for user data, not for telnet answers; userDataQueued_ stays set until
    // the socket's buffer is empty, so each partial write notifies too.
    if (!userDataQueued_ || !portOpen())
        return;
    if (socket_ && socket_->bytesToWrite() == 0)
        userDataQueued_ = false;
    notify(EvSend);
}

bool NetworkPort::cdHolding() const {
    // Reads as off when closed; otherwise it is the last modem state the session recorded.
    return portOpen() && (session_.modemState() & ComPortOption::CdBit);
}

bool NetworkPort::ctsHolding() const {
    return portOpen() && (session_.modemState() & ComPortOption::CtsBit);
}

bool NetworkPort::dsrHolding() const {
    return portOpen() && (session_.modemState() & ComPortOption::DsrBit);
}

void NetworkPort::setRtsEnable(bool on) {
    // Kept while closed or on raw TCP; open() writes it at the next RFC 2217 opening.
    rts_ = on;
    if (portOpen() && isRfc2217())
        sendControl(on ? ComPortOption::RtsOn : ComPortOption::RtsOff);
}

void NetworkPort::setDtrEnable(bool on) {
    dtr_ = on;
    if (portOpen() && isRfc2217())
        sendControl(on ? ComPortOption::DtrOn : ComPortOption::DtrOff);
}

// All bytes are taken and received_ is left empty, so each byte is handed out once.
QByteArray NetworkPort::input() {
    // Bytes that came before a lost connection are still handed out.
    return std::exchange(received_, {});
}

std::optional<Failure> NetworkPort::output(const QByteArray& bytes) {
    // The bound sees both the wire size, in which telnet doubles each 0xFF, and the plain size.
    const QByteArray wire = isRfc2217() ? Telnet::escaped(bytes) : bytes;
    if (auto refused =
            OutputBound::refusal(portLabel(), portOpen(), socket_ ? socket_->bytesToWrite() : 0,
                                 wire.size(), bytes.size()))
        return refused;
    // An empty write passes the checks, sends nothing and raises no EvSend.
    if (bytes.isEmpty())
        return std::nullopt;
    // Set before writing, so the bytesWritten that follows raises EvSend.
    userDataQueued_ = true;
    write(wire);
    return std::nullopt;
}

// Telnet doubles every 0xFF on the wire.
qint64 NetworkPort::roomTaken(const QByteArray& bytes) const {
    // Three bytes with one 0xFF take four bytes of room on an RFC 2217 port and three on raw TCP.
    return isRfc2217() ? bytes.size() + bytes.count(char(Telnet::Iac)) : bytes.size();
}

// What the kernel holds has arrived too: it is fetched without waiting,
// before what the socket holds is handed out.
void NetworkPort::receiveWaiting() {
    if (!portOpen() || !socket_)
        return;
    // A zero wait fetches what the kernel holds without blocking; then every buffered chunk is
    // decoded and announced.
    socket_->waitForReadyRead(0);
    readAll();
    deliverReceive();
}

qint64 NetworkPort::outputRoom() const {
    if (!portOpen() || !socket_)
        return SerialPort::outputRoom();
    // When closed the base class's answer is given.
    return OutputBound::room(socket_->bytesToWrite());
}

// Handlers never run inside one another: bytes that come while a handler
// lets events run wait for it to end and then get a notification of their own.
void NetworkPort::deliverReceive() {
    // Nothing is announced inside a running handler; bytes still left after notify returns get a
    // further call from the event loop rather than at once.
    if (notifying_ || received_.isEmpty() || !portOpen())
        return;
    notify(EvReceive);
    if (!received_.isEmpty() && portOpen())
        QMetaObject::invokeMethod(this, &NetworkPort::deliverReceive, Qt::QueuedConnection);
}

void NetworkPort::notify(int code) {
    // A nested event other than a receive is queued to run after the current handler, if the port
    // is still open then; a nested receive is not queued, and its bytes stay in received_.
    if (notifying_) {
        if (code != EvReceive)
            QMetaObject::invokeMethod(
                this,
                [this, code] {
                    if (portOpen())
                        notify(code);
                },
                Qt::QueuedConnection);
        return;
    }
    notifying_ = true;
    // commEvent() shows the code only while the handler runs and reads 0 afterwards.
    commEvent_ = code;
    Q_EMIT onComm();
    commEvent_ = 0;
    notifying_ = false;
}

// The connection's end closes the port; closing is left to the event loop
// because it runs inside the socket's own notification.
void NetworkPort::beginLoss(const QString& why) {
    // Repeat calls, and calls once closed, do nothing.
    if (lossPending_ || !open_)
        return;
    // Every byte the server sent before its end is handed out, not just one
    // read's worth.
    readAll();
    deliverReceive();
    // The handlers run by deliverReceive may have closed the port or begun a loss themselves, so
    // the check is repeated.
    if (lossPending_ || !open_)
        return;
    lossPending_ = true;
    // The failure is judged now, while words_ and the open clock still describe this connection.
    loss_ = lossFailure(why);
    QMetaObject::invokeMethod(this, &NetworkPort::finishLoss, Qt::QueuedConnection);
}

void NetworkPort::finishLoss() {
    if (!lossPending_)
        return;
    // Bytes a handler could not take then are still handed out as received.
    if (!received_.isEmpty() && !notifying_) {
        lossPending_ = false;
        notify(EvReceive);
        if (!open_)
            return;
        lossPending_ = true;
    }
    // close() clears received_; bytes no handler took are put back so input() can still hand them
    // out after deviceLost.
    const QByteArray unread = received_;
    close();
    received_ = unread;
    Q_EMIT deviceLost(loss_);
}

void NetworkPort::watchForDevice(bool on) {
    dropProbes();
    // The watch runs only while neither open nor opening; the first check happens at once instead
    // of after ServerCheckMs.
    if (on && !open_ && !opening_) {
        serverWatch_->start();
        checkServer();
    } else {
        serverWatch_->stop();
    }
}

// One attempt at a time; one that gets no answer within the opening's bound
// is given up and the next check starts another.
void NetworkPort::checkServer() {
    // A probe younger than OpenTimeoutMs is left to finish; an older one is deleted and replaced.
    if (probe_) {
        if (probeClock_.elapsed() < OpenTimeoutMs)
            return;
        delete probe_;
    }
    // The mapping is read at each check, so one changed while the port is closed is followed.
    const auto address = NetworkAddress::parse(resolver_ ? resolver_(commPort_) : QString());
    if (!address)
        return;
    probeAddress_ = *address;
    probe_ = new QTcpSocket(this);
    connect(probe_, &QTcpSocket::connected, this, &NetworkPort::onProbeConnected);
    connect(probe_, &QTcpSocket::errorOccurred, probe_, &QObject::deleteLater);
    probeClock_.start();
    probe_->connectToHost(probeAddress_.host, probeAddress_.port);
}

void NetworkPort::onProbeConnected() {
    // The connected probe becomes the standby and the watch stops; every signal link is cut, its
    // deleteLater on error among them, so it stays until an opening takes it or dropProbes()
    // deletes it.
    serverWatch_->stop();
    standby_ = probe_.data();
    probe_ = nullptr;
    standby_->disconnect(this);
    standby_->disconnect(standby_);
    // Raised from the event loop: the opening that follows waits on the
    // network, which must not happen inside the socket's own notification.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked because a close, a new watch or an opening may have dropped the standby
            // before this queued call runs.
            if (standby_)
                Q_EMIT deviceBack();
        },
        Qt::QueuedConnection);
}

void NetworkPort::dropProbes() {
    // Drops both the probe under way and any standby connection not yet taken.
    delete probe_;
    delete standby_;
}

QTcpSocket* NetworkPort::takeStandby(const NetworkAddress& address) {
    QTcpSocket* const standby = standby_;
    standby_ = nullptr;
    // standby_ is cleared either way; a standby made to another address, or one the server has
    // closed since, is deleted and the opening dials afresh.
    if (standby &&
        (!(probeAddress_ == address) || standby->state() != QAbstractSocket::ConnectedState)) {
        delete standby;
        return nullptr;
    }
    return standby;
}

QString NetworkPort::portLabel() const {
    return QStringLiteral("COM%1").arg(commPort_);
}
