#include "terminal/window/PortReceiver.h"

#include "codecs/CodePage.h"
#include "codecs/HexCodec.h"
#include "errorlog/GuardedStep.h"
#include "serial/CharacterTime.h"
#include "serial/SerialPort.h"
#include "terminal/widgets/TerminalView.h"

#include <QLabel>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Shows `picture` unless the label already does: setting a picture repaints the
// label, which is too much for every receive notification.
void showPicture(QLabel& label, const QLabel& picture) {
    const QPixmap wanted = picture.pixmap();
    if (label.pixmap().cacheKey() != wanted.cacheKey())
        label.setPixmap(wanted);
}

} // namespace

PortReceiver::PortReceiver(const Wiring& wiring, const IndicatorPictures& pictures,
                           const ErrorLog& log, QObject* parent)
    : QObject(parent), w_(wiring), pictures_(pictures), log_(log) {
    packetTimer_.setTimerType(Qt::PreciseTimer);
    packetTimer_.setInterval(kDefaultPacketTimeMs);
    txTimer_.setTimerType(Qt::PreciseTimer);
    txTimer_.setInterval(kTxFlashMs);
    connect(&packetTimer_, &QTimer::timeout, this, &PortReceiver::packetTick);
    connect(&txTimer_, &QTimer::timeout, this, &PortReceiver::txTick);
    rxIdleHold_.setSingleShot(true);
    rxIdleHold_.setTimerType(Qt::PreciseTimer);
    rxIdleHold_.setInterval(TerminalView::kStreamFrameMs);
    connect(&rxIdleHold_, &QTimer::timeout, this, &PortReceiver::paintWaitingRxPicture);
    connect(&w_.port, &SerialPort::onComm, this, &PortReceiver::OnComm);
    connect(&w_.terminal, &TerminalView::frameShown, this, &PortReceiver::paintWaitingRxPicture);
}

void PortReceiver::setPacketTime(int ms) {
    if (ms <= 0)
        return;
    packetTimeMs_ = ms;
    // QTimer::setInterval restarts a running timer, which would stretch the
    // packet under way; it takes the new time when the packet ends.
    if (!packetTimer_.isActive())
        packetTimer_.setInterval(ms);
}

int PortReceiver::packetTime() const {
    return packetTimeMs_;
}

void PortReceiver::setPacketEnd(PortPacketOptions::PacketEnd rule, bool characterSilence) {
    packetEndRule_ = rule;
    characterSilence_ = characterSilence;
}

void PortReceiver::allowReceiveBatching(bool allowed) {
    batchingAllowed_ = allowed;
    if (!allowed)
        w_.port.setReceiveBatching(false);
}

void PortReceiver::setPacketEnd(std::function<void()> packetEnd) {
    packetEnd_ = std::move(packetEnd);
}

void PortReceiver::setReceiveCheck(std::optional<FrameCheck> check) {
    receiveCheck_ = check;
    if (!check)
        packetBytes_ = QByteArray();
}

void PortReceiver::checkPacket() {
    lastVerdict_.reset();
    if (receiveCheck_)
        lastVerdict_ = verifyFrame(*receiveCheck_, packetBytes_);
    packetBytes_.clear();
}

void PortReceiver::setRxIdle() {
    showRxPicture(*pictures_.idle);
}

// Rx changes with every packet's start and end. The active picture is set with
// the terminal's due frame, so that it is painted in the frame's pass instead
// of with a paint and a flush to the screen of its own. Idle waits one stream
// frame: in a stream the next packet starts a few milliseconds after the last
// one ended, and Rx stays lit through the gap instead of costing a pass to go
// idle and another to light again; a port that falls silent still shows idle
// within the frame time.
void PortReceiver::showRxPicture(const QLabel& picture) {
    // Every receive notification asks for the active picture; asking the
    // labels for their pictures costs more than the rest of a small read.
    if (&picture == rxShown_)
        return;
    rxShown_ = &picture;
    rxPictureWaits_ = true;
    if (&picture == pictures_.idle) {
        rxIdleHold_.start();
        return;
    }
    rxIdleHold_.stop();
    if (!w_.terminal.frameScheduled())
        paintWaitingRxPicture();
}

void PortReceiver::paintWaitingRxPicture() {
    if (rxIdleHold_.isActive())
        return;
    if (std::exchange(rxPictureWaits_, false))
        showPicture(w_.imgRx, *rxShown_);
}

void PortReceiver::stopPacketTimer() {
    packetTimer_.stop();
    if (packetTimer_.interval() != packetTimeMs_)
        packetTimer_.setInterval(packetTimeMs_);
}

void PortReceiver::endTerminalLine() {
    if (asciiView_)
        return;
    if (lastVerdict_ == FrameVerdict::Bad)
        w_.terminal.markLastLine(BadPacketMark);
    w_.terminal.appendLineBreakAtPacketEnd();
}

void PortReceiver::endPacket() {
    setRxIdle();
    stopPacketTimer();
    endTerminalLine();
}

void PortReceiver::mirrorPacket() {
    if (!text1Behind_)
        return;
    text1Behind_ = false;
    // The previous packet goes before its successor is kept, not after.
    packet_.bytes = QByteArray();
    // The packet outlives its block, which was made for growing: the list
    // keeps a copy of its own size and the block goes back at once.
    packet_.bytes = QByteArray(packetHexBytes_.constData(), packetHexBytes_.size());
    packetHexBytes_ = QByteArray();
}

// Grown by reallocation, the packet's bytes would stay in the common heap and
// leave it megabytes larger for good after a flood; grown into a block of its
// own from the start, the packet goes back to the system at its end.
void PortReceiver::appendPacketBytes(const QByteArray& bytes) {
    const qsizetype needed = packetHexBytes_.size() + bytes.size();
    if (needed > packetHexBytes_.capacity()) {
        QByteArray grown;
        grown.reserve(std::max(2 * needed, kPacketBlockBytes));
        grown.append(packetHexBytes_);
        packetHexBytes_.swap(grown);
    }
    packetHexBytes_.append(bytes);
}

QString PortReceiver::packetHex() const {
    return hexByteText(packetHexBytes_);
}

PortReceiver::Packet PortReceiver::takePacket() {
    QString toolHex =
        hexByteText(packetHexBytes_.first(std::min(packetHexBytes_.size(), kToolBytes)));
    mirrorPacket();
    packetHexBytes_ = QByteArray();
    return Packet{std::move(toolHex), packet_.bytes, lastVerdict_};
}

void PortReceiver::packetTick() {
    // Bytes that arrived before the tick belong to this packet.
    const quint64 noticesBefore = receiveNotices_;
    guardedStep(log_, w_.place, [&] { w_.port.receiveWaiting(); });
    // Framed by silence, bytes found here broke the silence before it was
    // over: their notice started the wait again and the packet goes on.
    if (framedBySilence() && receiveNotices_ != noticesBefore &&
        packetAge_.elapsed() < kLongestSilentFramedPacketMs)
        return;
    checkPacket();
    const bool largePacket = packetHexBytes_.size() >= kPacketBlockBytes;
    if (packetEnd_) {
        packetEnd_();
    } else {
        mirrorPacket();
        endPacket();
    }
    // Whatever the packet end did, the timer must not tick again without data.
    if (packetTimer_.isActive())
        stopPacketTimer();
    // The next packet's first bytes are noticed at once.
    w_.port.setReceiveBatching(false);
    Q_EMIT packetEnded();
    // A packet of megabytes comes in a flood, whose reads and texts leave the
    // heap full of freed pieces; they go back to the system once per such
    // packet instead of staying in the process.
#if defined(__GLIBC__)
    if (largePacket)
        malloc_trim(0);
#endif
}

void PortReceiver::OnComm() {
    int code = 0;
    if (!guardedStep(log_, w_.place, [&] { code = w_.port.commEvent(); }))
        return;
    switch (code) {
    case SerialPort::EvSend:
        flashTx();
        break;
    case SerialPort::EvReceive:
        receive();
        break;
    default:
        // Line changes are the modem-line indicators' business.
        break;
    }
}

void PortReceiver::flashTx() {
    guardedStep(log_, w_.place, [&] {
        showPicture(w_.imgTx, *pictures_.active);
        if (!txTimer_.isActive())
            txTimer_.start();
    });
}

void PortReceiver::txTick() {
    showPicture(w_.imgTx, *pictures_.idle);
    txTimer_.stop();
}

void PortReceiver::receive() {
    // One read takes every waiting byte, so a burst is one append.
    QByteArray bytes;
    guardedStep(log_, w_.place, [&] { bytes = w_.port.input(); });
    guardedStep(log_, w_.place, [&] { showReceived(bytes); });
    ++receiveNotices_;
    guardedStep(log_, w_.place, [&] {
        showRxPicture(*pictures_.active);
        if (!packetTimer_.isActive())
            startPacket();
        else if (framedBySilence() && packetAge_.elapsed() < kLongestSilentFramedPacketMs)
            // Every byte starts the silence again, until the packet is so old
            // that the running wait ends it.
            packetTimer_.start();
        // From the first byte, starting the running timer would restart it
        // and stretch the packet.
    });
}

void PortReceiver::startPacket() {
    if (framedBySilence() && characterSilence_) {
        if (const std::optional<int> ms = characterSilenceMs(w_.port.settings()))
            packetTimer_.setInterval(*ms);
    }
    packetAge_.start();
    packetTimer_.start();
    // Batched bytes could be noticed after the silence that ends their packet
    // has begun, and the silence would never be seen; framed by silence, every
    // arrival is noticed at once.
    if (!framedBySilence() && batchingAllowed_)
        w_.port.setReceiveBatching(true);
}

void PortReceiver::showReceived(const QByteArray& bytes) {
    if (receiveCheck_)
        packetBytes_ += bytes;
    if (asciiView_) {
        const QString RxBuffer = CodePage::toText(bytes);
        if (!RxBuffer.isEmpty())
            w_.terminal.PostTerminal(RxBuffer);
        if (w_.collectsPacketHex) {
            text1Behind_ = false;
            packet_.bytes = QByteArray();
        }
        return;
    }
    // The hex text is made from the bytes themselves: a round trip through the
    // code page would turn its one unassigned byte into "?".
    const QString hex = hexByteText(bytes);
    if (!hex.isEmpty())
        w_.terminal.PostTerminal(hex);
    if (w_.collectsPacketHex) {
        appendPacketBytes(bytes);
        // The packet is only read at its end; copying the growing packet for
        // every notification would cost more than the packet.
        text1Behind_ = true;
    }
}
