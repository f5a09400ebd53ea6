#include "serial/PortReceiver.h"

#include "app/WindowContext.h"
#include "serial/GuardedStep.h"
#include "serial/SerialPort.h"
#include "settings/CodePage.h"
#include "terminal/TerminalView.h"
#include "transmit/HexCodec.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kIdlePicture = 2;
constexpr int kActivePicture = 3;

// Text1 <- PacketHex2 without its last character. The box keeps at most
// maxLength characters, so a long packet is not copied into it again and again
// once the box is full with the same beginning.
void mirrorPacket(QLineEdit& Text1, const QString& PacketHex2) {
    const qsizetype length =
        std::min<qsizetype>(std::max<qsizetype>(PacketHex2.size() - 1, 0), Text1.maxLength());
    const QStringView mirrored = QStringView(PacketHex2).left(length);
    if (Text1.text().size() == length && QStringView(Text1.text()) == mirrored)
        return;
    Text1.setText(mirrored.toString());
}

} // namespace

PortReceiver::PortReceiver(WindowContext& ctx, const Wiring& wiring, QObject* parent)
    : QObject(parent), ctx_(ctx), w_(wiring) {
    packetTimer_.setTimerType(Qt::PreciseTimer);
    packetTimer_.setInterval(kDefaultPacketTimeMs);
    txTimer_.setTimerType(Qt::PreciseTimer);
    txTimer_.setInterval(kTxFlashMs);
    connect(&packetTimer_, &QTimer::timeout, this, &PortReceiver::packetTick);
    connect(&txTimer_, &QTimer::timeout, this, &PortReceiver::txTick);
    connect(&w_.port, &SerialPort::onComm, this, &PortReceiver::OnComm);
}

void PortReceiver::setPacketTime(int ms) {
    if (ms <= 0)
        return;
    // QTimer::setInterval restarts a running timer, which would stretch the
    // packet under way.
    if (packetTimer_.isActive())
        pendingPacketTime_ = ms;
    else
        packetTimer_.setInterval(ms);
}

int PortReceiver::packetTime() const {
    return pendingPacketTime_ > 0 ? pendingPacketTime_ : packetTimer_.interval();
}

void PortReceiver::setPacketEnd(std::function<void()> packetEnd) {
    packetEnd_ = std::move(packetEnd);
}

void PortReceiver::setRxIdle() {
    w_.imgRx.setPixmap(ctx_.ui.imgLed[kIdlePicture]->pixmap());
}

void PortReceiver::stopPacketTimer() {
    packetTimer_.stop();
    if (pendingPacketTime_ > 0) {
        packetTimer_.setInterval(pendingPacketTime_);
        pendingPacketTime_ = 0;
    }
}

void PortReceiver::endTerminalLine() {
    if (!w_.asciiView)
        w_.terminal.appendLineBreakAtPacketEnd();
}

void PortReceiver::endPacket() {
    setRxIdle();
    stopPacketTimer();
    endTerminalLine();
}

void PortReceiver::packetTick() {
    if (packetEnd_)
        packetEnd_();
    else
        endPacket();
    // Whatever the packet end did, the timer must not tick again without data.
    if (packetTimer_.isActive())
        stopPacketTimer();
}

void PortReceiver::OnComm() {
    int code = 0;
    if (!guardedStep(ctx_.log, w_.place, [&] { code = w_.port.commEvent(); }))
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
    guardedStep(ctx_.log, w_.place, [&] {
        w_.imgTx.setPixmap(ctx_.ui.imgLed[kActivePicture]->pixmap());
        if (!txTimer_.isActive())
            txTimer_.start();
    });
}

void PortReceiver::txTick() {
    w_.imgTx.setPixmap(ctx_.ui.imgLed[kIdlePicture]->pixmap());
    txTimer_.stop();
}

void PortReceiver::receive() {
    // One read takes every waiting byte, so a burst is one append.
    QByteArray bytes;
    guardedStep(ctx_.log, w_.place, [&] { bytes = w_.port.input(); });
    guardedStep(ctx_.log, w_.place, [&] { showReceived(bytes); });
    guardedStep(ctx_.log, w_.place, [&] {
        w_.imgRx.setPixmap(ctx_.ui.imgLed[kActivePicture]->pixmap());
        // Starting a running timer would restart it and stretch the packet.
        if (!packetTimer_.isActive())
            packetTimer_.start();
    });
}

void PortReceiver::showReceived(const QByteArray& bytes) {
    if (w_.asciiView) {
        const QString RxBuffer = CodePage::toText(bytes);
        if (!RxBuffer.isEmpty())
            w_.terminal.PostTerminal(RxBuffer);
        if (w_.collectsPacketHex)
            ctx_.ui.Text1->clear();
        return;
    }
    // The hex text is made from the bytes themselves: a round trip through the
    // code page would turn its one unassigned byte into "?".
    const QString hex = hexByteText(bytes);
    if (!hex.isEmpty())
        w_.terminal.PostTerminal(hex);
    if (w_.collectsPacketHex) {
        QString& PacketHex2 = ctx_.state.PacketHex2;
        PacketHex2 += hex;
        mirrorPacket(*ctx_.ui.Text1, PacketHex2);
    }
}
