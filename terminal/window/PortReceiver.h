#pragma once

#include "errorlog/ReportingPlaces.h"
#include "serial/PortPacketOptions.h"
#include "serial/window/IndicatorPictures.h"
#include "terminal/ReceivedPacket.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class ErrorLog;
class QLabel;
class SerialPort;
class TerminalView;

// One port's side of the receive path: its notifications for sent and received
// data, its Rx and Tx indicators and its packet timer. By default a packet runs
// from the first receive notification after the previous packet end for one
// packet time, however much data follows; framed by silence, it ends once no
// byte has come for the packet time.
class PortReceiver : public QObject {
    Q_OBJECT
public:
    struct Wiring {
        SerialPort& port;
        TerminalView& terminal;
        QLabel& imgRx;
        QLabel& imgTx;
        ReportingPlace place;
        // Port 2 collects each packet as hex byte text for the packet tools.
        bool collectsPacketHex;
    };

    // The default packet time, that of the stored list index's default.
    static constexpr int kDefaultPacketTimeMs = 110;
    static constexpr int kTxFlashMs = 100;

    // The last packet received on port 2. It is kept as bytes rather than as
    // hex text in a text box, which would lay out the whole packet, and stays
    // until the next packet replaces it.
    using Packet = ReceivedPacket;

    PortReceiver(const Wiring& wiring, const IndicatorPictures& pictures, const ErrorLog& log,
                 QObject* parent = nullptr);

    // tmrRxLED / tmrRxLED2.
    QTimer& packetTimer() { return packetTimer_; }
    // tmrTxLED / tmrTxLED2.
    QTimer& txTimer() { return txTimer_; }

    // The terminal's view, as the HEX / ASCII choice sets it.
    void setAsciiView(bool ascii) { asciiView_ = ascii; }

    // A packet under way keeps the time it started with; the new time applies
    // from the next packet, so that a change never stretches or cuts the
    // current one.
    void setPacketTime(int ms);
    int packetTime() const;

    // Whether the port may hold back read notifications while a packet comes
    // in pieces (on by default). Off when the port's bytes are ordered against
    // another port's, which a held-back notification would put behind them.
    void allowReceiveBatching(bool allowed);

    // How packets end from the next packet on.
    void setPacketEnd(PortPacketOptions::PacketEnd rule, bool characterSilence);
    // Packets are checked from the next packet on; nothing turns it off.
    void setReceiveCheck(std::optional<FrameCheck> check);
    // The check of the packet that ended last, when there was one.
    std::optional<FrameVerdict> lastVerdict() const { return lastVerdict_; }
    static inline const QString BadPacketMark = QStringLiteral("CRC");

    // A packet framed by silence that never falls silent still ends after
    // this long, so that a stream does not grow one packet without bound.
    static constexpr int kLongestSilentFramedPacketMs = 2000;

    // What the packet timer's tick runs. By default the port's own packet end;
    // the port-2 analysis puts its packet end here, and takes the packet with
    // takePacket() itself. An empty function restores the default.
    void setPacketEnd(std::function<void()> packetEnd);

    // The steps of a packet end, for whoever replaces it.
    void setRxIdle();
    void stopPacketTimer();
    // HEX view only: the next packet starts on a new line.
    void endTerminalLine();
    // Rx idle, timer stopped, the line ended in the HEX view.
    void endPacket();
    // The last packet. Its PacketHex2 is not kept: see packetHex().
    Packet& packet() { return packet_; }
    // PacketHex2 of the packet being received, and its length.
    QString packetHex() const;
    qsizetype packetHexSize() const { return packetHexBytes_.size() * 3; }
    // The packet as a value, its bytes brought up to date; the receiver keeps
    // them and starts the next packet empty. The packet's PacketHex2 holds its
    // first kToolBytes bytes: the tools read bytes 1 to 40 (the byte-position
    // lists); the whole packet is its bytes.
    static constexpr qsizetype kToolBytes = 64;
    Packet takePacket();

Q_SIGNALS:
    // A packet ended, however its end was run.
    void packetEnded();

private:
    // Port 2: the packet's bytes are kept. Received bytes reach the packet
    // here, at the start of the packet end.
    void mirrorPacket();
    // The first block of a packet's bytes: large enough to be a block of its
    // own, not a piece of the common heap.
    static constexpr qsizetype kPacketBlockBytes = 1024 * 1024;
    void appendPacketBytes(const QByteArray& bytes);
    void OnComm();
    void receive();
    void showReceived(const QByteArray& bytes);
    void flashTx();
    void txTick();
    void packetTick();
    void showRxPicture(const QLabel& picture);
    void paintWaitingRxPicture();
    void startPacket();
    void checkPacket();
    bool framedBySilence() const {
        return packetEndRule_ == PortPacketOptions::PacketEnd::AfterSilence;
    }

    Wiring w_;
    // ASCII until the HEX / ASCII choice says otherwise.
    bool asciiView_ = true;
    IndicatorPictures pictures_;
    const ErrorLog& log_;
    Packet packet_;
    QTimer packetTimer_;
    QTimer txTimer_;
    // The packet-time list's choice; a packet under way keeps the interval
    // it started with.
    int packetTimeMs_ = kDefaultPacketTimeMs;
    PortPacketOptions::PacketEnd packetEndRule_ = PortPacketOptions::PacketEnd::FromFirstByte;
    bool characterSilence_ = false;
    // Receive notifications so far: the packet end tells by it whether bytes
    // came while it looked.
    quint64 receiveNotices_ = 0;
    QElapsedTimer packetAge_;
    std::optional<FrameCheck> receiveCheck_;
    // The bytes of the packet under way, kept only while packets are checked.
    QByteArray packetBytes_;
    std::optional<FrameVerdict> lastVerdict_;
    // Port 2 in the HEX view: the bytes of the packet under way, which
    // become its hex text once, at the packet end. Growing the text itself
    // would hold six bytes for every byte, and several times that while a
    // packet of megabytes grows.
    QByteArray packetHexBytes_;
    bool text1Behind_ = false;
    // The Rx picture changed and is not set yet: the active picture waits for
    // the terminal's due frame, idle for the end of its hold.
    bool rxPictureWaits_ = false;
    // Idle is held back for one stream frame after a packet's end.
    QTimer rxIdleHold_;
    // The picture this receiver last asked of the Rx indicator. Only the start
    // sets the indicator otherwise, before any port is open.
    const QLabel* rxShown_ = nullptr;
    std::function<void()> packetEnd_;
    bool batchingAllowed_ = true;
};
