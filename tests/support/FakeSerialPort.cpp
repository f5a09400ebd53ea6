/*
 * Plays a serial port in memory for tests. Its setters use the same argument checks as the real
 * ports, and each fail* field that is set is returned before any state changes. Output succeeds
 * only on an open port with room, and each accepted write is logged in writes. input() drains what
 * receive or queueInput queued. Device loss either closes and signals at once, or closes now and
 * signals later; an opening or closing in between delivers the pending loss first.
 */
#include "support/FakeSerialPort.h"

#include "serial/LineSettings.h"
#include "serial/PortArgumentChecks.h"
#include "serial/PortFailures.h"

#include <utility>

// The same rules as the real ports: the number is fixed while open, and
// settings that do not parse keep the old ones.
std::optional<Failure> FakeSerialPort::setCommPort(int n) {
    if (failCommPort)
        return failCommPort;
    if (auto failure = PortArgumentChecks::numberChangeFailure(
            QStringLiteral("COM%1").arg(commPort_), open_, n))
        return failure;
    commPort_ = n;
    return std::nullopt;
}

std::optional<Failure> FakeSerialPort::setSettings(const QString& settings) {
    if (failSettings)
        return failSettings;
    if (!LineSettings::parse(settings))
        return PortArgumentChecks::invalidSettings(settings);
    settings_ = settings;
    return std::nullopt;
}

std::optional<Failure> FakeSerialPort::setPortOpen(bool open) {
    // Delivers a loss left by beginLoss before the state changes, so deviceLost arrives ahead of
    // the open or close, and the queued call later finds nothing to send.
    finishLoss();
    if (open) {
        // Set before the failure check, so a successful attempt clears a refusal left by an
        // earlier failed one.
        lastRefusal_ = failOpen ? refusal : OpenRefusal{};
        if (failOpen)
            return failOpen;
        if (!open_)
            ++openCount;
        open_ = true;
        return std::nullopt;
    }
    if (open_)
        ++closeCount;
    open_ = false;
    // Bytes queued while the port was open do not survive closing.
    pending_.clear();
    return std::nullopt;
}

// Traced as the window's own port traces, so that tracing works on fakes too.
QByteArray FakeSerialPort::input() {
    QByteArray bytes = std::exchange(pending_, {});
    if (!bytes.isEmpty())
        Q_EMIT bytesReceived(bytes);
    return bytes;
}

std::optional<Failure> FakeSerialPort::output(const QByteArray& bytes) {
    if (failOutput)
        return failOutput;
    if (!open_)
        return Failure{PortFailures::PortNotOpen,
                       QStringLiteral("COM%1 is not open").arg(commPort_)};
    // Example: with doublesFF, "\xFF\x01" takes 3 of the room, so a room of 2 refuses it whole and
    // nothing is recorded.
    if (roomTaken(bytes) > room)
        return Failure{PortFailures::WriteFailed,
                       QStringLiteral("COM%1 is not taking bytes").arg(commPort_)};
    room -= roomTaken(bytes);
    writes.append(bytes);
    if (!bytes.isEmpty())
        Q_EMIT bytesSent(bytes);
    return std::nullopt;
}

QByteArray FakeSerialPort::allWritten() const {
    QByteArray all;
    for (const QByteArray& w : writes)
        all += w;
    return all;
}

void FakeSerialPort::receive(const QByteArray& bytes) {
    queueInput(bytes);
    raise(EvReceive);
}

void FakeSerialPort::raise(int code) {
    // Restored afterwards, so a raise from inside an onComm slot does not leave its code in place
    // for the outer handler.
    const int outer = commEvent_;
    commEvent_ = code;
    Q_EMIT onComm();
    commEvent_ = outer;
}

void FakeSerialPort::beginLoss(const Failure& failure) {
    if (open_)
        ++closeCount;
    open_ = false;
    pendingLoss_ = failure;
    QMetaObject::invokeMethod(this, &FakeSerialPort::finishLoss, Qt::QueuedConnection);
}

void FakeSerialPort::finishLoss() {
    if (const std::optional<Failure> failure = std::exchange(pendingLoss_, std::nullopt))
        Q_EMIT deviceLost(*failure);
}

void FakeSerialPort::loseDevice(const Failure& failure) {
    if (open_)
        ++closeCount;
    open_ = false;
    Q_EMIT deviceLost(failure);
}
