#pragma once

#include "serial/SerialPort.h"

#include <functional>
#include <memory>

// The port "COM" + n as ports.ini maps it: a device of the machine, or an
// address on the network ("rfc2217://host:port", "tcp://host:port"). What the
// number stands for is looked up at each opening; the port number, settings
// and output lines set meanwhile are kept by both kinds, so either opens with
// them.
class MappedPort final : public SerialPort {
    Q_OBJECT
public:
    using Resolver = std::function<QString(int portNumber)>;

    MappedPort(std::unique_ptr<SerialPort> device, std::unique_ptr<SerialPort> network,
               Resolver resolver, QObject* parent = nullptr);
    // Device ports through DevicePort, network ports through NetworkPort.
    explicit MappedPort(Resolver resolver, QObject* parent = nullptr);
    ~MappedPort() override;

    int commPort() const override { return active_->commPort(); }
    std::optional<Failure> setCommPort(int n) override;
    QString settings() const override { return active_->settings(); }
    std::optional<Failure> setSettings(const QString& settings) override;
    std::optional<Failure> setFlowControl(LineSettings::FlowControl flow) override;
    LineSettings::FlowControl flowControl() const override { return active_->flowControl(); }
    qint32 speedInForce() const override { return active_->speedInForce(); }
    bool lineSetElsewhere() const override { return active_->lineSetElsewhere(); }
    bool portOpen() const override { return active_->portOpen(); }
    std::optional<Failure> setPortOpen(bool open) override;
    OpenRefusal openRefusal() const override { return active_->openRefusal(); }
    LossKind lossKind() const override { return active_->lossKind(); }
    bool opening() const override { return active_->opening(); }
    QByteArray input() override;
    std::optional<Failure> output(const QByteArray& bytes) override;
    qint64 outputRoom() const override { return active_->outputRoom(); }
    qint64 roomTaken(const QByteArray& bytes) const override { return active_->roomTaken(bytes); }
    void setReceiveBatching(bool on) override;
    void receiveWaiting() override { active_->receiveWaiting(); }
    int commEvent() const override { return active_->commEvent(); }
    bool cdHolding() const override { return active_->cdHolding(); }
    bool ctsHolding() const override { return active_->ctsHolding(); }
    bool dsrHolding() const override { return active_->dsrHolding(); }
    bool rtsEnable() const override { return active_->rtsEnable(); }
    void setRtsEnable(bool on) override;
    bool dtrEnable() const override { return active_->dtrEnable(); }
    void setDtrEnable(bool on) override;
    void watchForDevice(bool on) override;

private:
    void relay(SerialPort* port);
    SerialPort* other() const;

    std::unique_ptr<SerialPort> device_;
    std::unique_ptr<SerialPort> network_;
    Resolver resolver_;
    SerialPort* active_;
};
