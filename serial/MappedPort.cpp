/*
 * Fronts one device port and one network port and forwards each call to whichever is active.
 * Setters go to the active port first and to the other only if the active one accepts, so both
 * hold the same number, settings and lines. Each opening looks the mapping up again and may switch
 * the active port. Signals pass through only from the active port, and input and output also emit
 * the bytes they moved.
 */
#include "serial/MappedPort.h"

#include "serial/DevicePort.h"
#include "serial/NetworkAddress.h"
#include "serial/NetworkPort.h"

MappedPort::MappedPort(std::unique_ptr<SerialPort> device, std::unique_ptr<SerialPort> network,
                       Resolver resolver, QObject* parent)
    : SerialPort(parent), device_(std::move(device)), network_(std::move(network)),
      resolver_(std::move(resolver)), active_(device_.get()) {
    relay(device_.get());
    relay(network_.get());
}

MappedPort::MappedPort(Resolver resolver, QObject* parent)
    : MappedPort(std::make_unique<DevicePort>(resolver), std::make_unique<NetworkPort>(resolver),
                 resolver, parent) {}

MappedPort::~MappedPort() = default;

// Only the port in use speaks for this one.
void MappedPort::relay(SerialPort* port) {
    connect(port, &SerialPort::onComm, this, [this, port] {
        if (port == active_)
            Q_EMIT onComm();
    });
    connect(port, &SerialPort::deviceLost, this, [this, port](const Failure& failure) {
        if (port == active_)
            Q_EMIT deviceLost(failure);
    });
    connect(port, &SerialPort::deviceBack, this, [this, port] {
        if (port == active_)
            Q_EMIT deviceBack();
    });
}

SerialPort* MappedPort::other() const {
    return active_ == device_.get() ? network_.get() : device_.get();
}

std::optional<Failure> MappedPort::setCommPort(int n) {
    auto failure = active_->setCommPort(n);
    // The other port's result is ignored: it is only kept in step, and the caller gets the active
    // port's answer.
    if (!failure)
        other()->setCommPort(n);
    return failure;
}

std::optional<Failure> MappedPort::setSettings(const QString& settings) {
    auto failure = active_->setSettings(settings);
    if (!failure)
        other()->setSettings(settings);
    return failure;
}

std::optional<Failure> MappedPort::setFlowControl(LineSettings::FlowControl flow) {
    auto failure = active_->setFlowControl(flow);
    if (!failure)
        other()->setFlowControl(flow);
    return failure;
}

std::optional<Failure> MappedPort::setPortOpen(bool open) {
    // Closing, or opening while already open, goes straight to the active port; only an actual
    // opening consults the mapping.
    if (!open || active_->portOpen())
        return active_->setPortOpen(open);
    const QString target = resolver_ ? resolver_(active_->commPort()) : QString();
    SerialPort* const wanted =
        NetworkAddress::looksLikeOne(target) ? network_.get() : device_.get();
    if (wanted != active_) {
        // A port that lost its device still finishes closing as that kind.
        active_->setPortOpen(false);
        active_ = wanted;
    }
    return active_->setPortOpen(true);
}

QByteArray MappedPort::input() {
    QByteArray bytes = active_->input();
    if (!bytes.isEmpty())
        Q_EMIT bytesReceived(bytes);
    return bytes;
}

// A write that failed was reported as not sent, so it is not traced as sent.
std::optional<Failure> MappedPort::output(const QByteArray& bytes) {
    std::optional<Failure> failure = active_->output(bytes);
    if (!failure && !bytes.isEmpty())
        Q_EMIT bytesSent(bytes);
    return failure;
}

void MappedPort::setReceiveBatching(bool on) {
    device_->setReceiveBatching(on);
    network_->setReceiveBatching(on);
}

void MappedPort::setRtsEnable(bool on) {
    active_->setRtsEnable(on);
    other()->setRtsEnable(on);
}

void MappedPort::setDtrEnable(bool on) {
    active_->setDtrEnable(on);
    other()->setDtrEnable(on);
}

// The kind that lost its device watches for it; the mapping is looked up again
// at the opening that follows.
void MappedPort::watchForDevice(bool on) {
    // The inactive port is told to stop first, so at most one of the two watches runs.
    other()->watchForDevice(false);
    active_->watchForDevice(on);
}
