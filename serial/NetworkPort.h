#pragma once

#include "serial/ComPortSession.h"
#include "serial/LineSettings.h"
#include "serial/NetworkAddress.h"
#include "serial/SerialPort.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>

class QEventLoop;
class QTcpSocket;
class QTimer;

// SerialPort on a serial port of another machine, reached over TCP: with RFC
// 2217 (telnet with the COM-port control option) the line format and the
// modem lines travel with the data; raw TCP carries bytes only, and its line
// settings are kept without effect and its modem lines read off, as on a
// device without them. The port named "COM" + n is the address the resolver
// gives for n.
//
// Nothing waits on the network with the event loop stopped: opening, and a
// settings change while open, wait for the server's answers in a nested event
// loop bounded by OpenTimeoutMs, so the window keeps running meanwhile.
class NetworkPort final : public SerialPort {
    Q_OBJECT
public:
    using AddressResolver = std::function<QString(int portNumber)>;

    // Longest wait of an opening (name lookup, connection, telnet negotiation
    // and the answers to the line settings) and of a settings change while
    // open. A host that does not answer fails after it.
    static constexpr int OpenTimeoutMs = 2000;
    // The socket reads from the network at most this far ahead of the window;
    // past it TCP holds the server back, so a fast stream cannot fill memory.
    static constexpr qint64 ReadAheadBytes = 256 * 1024;
    // Bytes decoded for one receive notification; the rest come with the next
    // one, after the event loop has run, so a burst cannot stall the window.
    static constexpr qint64 ReadChunkBytes = 16 * 1024;
    // How often a lost server is tried while the port waits for it: one
    // connection attempt, kept for the opening once the server takes it.
    static constexpr int ServerCheckMs = 1000;
    // A server that closes the connection this soon after the opening, having
    // sent no more than WordsBytes, refused the opening (ser2net does so when
    // its device is missing or held): a failed opening, not a loss.
    static constexpr int EarlyCloseMs = 3000;
    // A server that stops answering (power lost, cable pulled) is a loss
    // within DeadPeerMs, idle or not: keep-alive probes after KeepIdleS
    // quiet seconds, every KeepIntervalS, KeepProbes of them unanswered; and
    // sent bytes left unacknowledged for DeadPeerMs end the connection too.
    static constexpr int KeepIdleS = 5;
    static constexpr int KeepIntervalS = 2;
    static constexpr int KeepProbes = 5;
    static constexpr int DeadPeerMs = 15000;
    // What a server can make the port hold: data bytes before the opening is
    // done, and answers to its telnet requests that it does not read, beyond
    // the pending data a send may leave. Past either the connection is closed.
    static constexpr qsizetype OpeningBytes = 64 * 1024;
    static constexpr qint64 AnswerBytes = 32 * 1024;
    static constexpr qsizetype WordsBytes = 256;

    explicit NetworkPort(AddressResolver resolver, QObject* parent = nullptr);
    ~NetworkPort() override;

    int commPort() const override { return commPort_; }
    std::optional<Failure> setCommPort(int n) override;

    QString settings() const override { return settingsText_; }
    std::optional<Failure> setSettings(const QString& settings) override;

    std::optional<Failure> setFlowControl(LineSettings::FlowControl flow) override;
    LineSettings::FlowControl flowControl() const override { return flow_; }
    // Raw TCP carries no line settings: the server's own are in force.
    bool lineSetElsewhere() const override { return !isRfc2217(); }

    bool portOpen() const override { return open_ && !lossPending_; }
    bool opening() const override { return opening_; }
    std::optional<Failure> setPortOpen(bool open) override;
    OpenRefusal openRefusal() const override { return refusal_; }
    LossKind lossKind() const override { return lossKind_; }

    QByteArray input() override;
    std::optional<Failure> output(const QByteArray& bytes) override;
    qint64 outputRoom() const override;
    qint64 roomTaken(const QByteArray& bytes) const override;
    void receiveWaiting() override;

    int commEvent() const override { return commEvent_; }

    bool cdHolding() const override;
    bool ctsHolding() const override;
    bool dsrHolding() const override;

    bool rtsEnable() const override { return rts_; }
    void setRtsEnable(bool on) override;
    bool dtrEnable() const override { return dtr_; }
    void setDtrEnable(bool on) override;

    void watchForDevice(bool on) override;

private:
    std::optional<Failure> open();
    void close();
    std::optional<Failure> openFailure(const QString& why, int number, const QString& reason,
                                       const QString& details);
    QString addressText() const;
    bool isRfc2217() const { return address_.kind == NetworkAddress::Kind::Rfc2217; }

    // Runs the event loop until done() holds, the socket is gone or the time
    // is up; true when done() holds.
    bool waitFor(const std::function<bool()>& done, int timeoutMs);
    void wake();

    void onConnected();
    static void watchPeer(qintptr descriptor);
    void onReadyRead();
    void onSocketError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void onBytesWritten();

    void modemLinesChanged(quint8 changed);
    void requestLineSettings(const LineSettings& line);
    std::optional<Failure> settingsAnswered(const LineSettings& line, const QString& text) const;
    void sendControl(quint8 value);
    void sendOption(QByteArrayView payload);
    void write(const QByteArray& bytes);

    void checkServer();
    void onProbeConnected();
    void dropProbes();
    QTcpSocket* takeStandby(const NetworkAddress& address);
    void adopt(QTcpSocket* socket);

    void decodeChunk();
    void overrun(const QString& why);
    void readAll();
    void keepWords(qsizetype from);
    QString wordsText() const;
    bool wordsSayTaken() const;
    Failure lossFailure(const QString& why);

    void deliverReceive();
    void notify(int code);
    void beginLoss(const QString& why);
    void finishLoss();
    QString portLabel() const;

    AddressResolver resolver_;
    QPointer<QTcpSocket> socket_;
    NetworkAddress address_;
    ComPortSession session_;
    QEventLoop* waitLoop_ = nullptr;

    // The watch for a lost server: an attempt under way, and a connection the
    // server took, held for the next opening.
    QTimer* serverWatch_;
    QPointer<QTcpSocket> probe_;
    QPointer<QTcpSocket> standby_;
    NetworkAddress probeAddress_;
    QElapsedTimer probeClock_;

    int commPort_ = 1;
    QString settingsText_ = QStringLiteral("9600,N,8,1");
    LineSettings line_;
    LineSettings::FlowControl flow_ = LineSettings::FlowControl::None;

    bool opening_ = false;
    bool calledOff_ = false; // closed while opening
    bool accepted_ = false;  // the server took the connection
    QString overrun_;        // what the server did past a bound
    OpenRefusal refusal_;
    bool open_ = false;
    QString socketError_; // set by a failure of the connection while opening

    QByteArray received_; // data bytes not yet taken by input()
    bool userDataQueued_ = false;
    int commEvent_ = 0;
    bool notifying_ = false;
    bool rts_ = false;
    bool dtr_ = false;

    bool lossPending_ = false;
    Failure loss_;
    LossKind lossKind_ = LossKind::Gone;

    // What the server sent since the opening began: how much, and its first
    // bytes, which are its words when it refuses the opening.
    QElapsedTimer openClock_;
    qint64 dataSinceOpen_ = 0;
    QByteArray words_;
};
