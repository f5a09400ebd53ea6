#pragma once

#include "serial/SerialPort.h"

#include <cstdint>
#include <functional>
#include <memory>

// A port that passes everything to the real one and watches what the window
// takes from it: how many bytes input() handed out (what the terminal is given),
// whether they match the device's stream, and when each receive notice came.
class CountingPort final : public SerialPort {
    Q_OBJECT
public:
    explicit CountingPort(std::unique_ptr<SerialPort> inner);

    // Bytes expected from now on: each one is compared with expected(); an
    // empty function stops the comparison.
    void expect(std::function<std::uint8_t()> expected);
    void resetCounts();
    qint64 bytesTaken() const { return taken_; }
    qint64 mismatches() const { return mismatches_; }
    // CLOCK_MONOTONIC nanoseconds of the last receive notice, and a hook run
    // before the window sees each one.
    std::function<void(std::int64_t ns)> onReceiveNotice;

    int commPort() const override { return inner_->commPort(); }
    std::optional<Failure> setCommPort(int n) override { return inner_->setCommPort(n); }
    QString settings() const override { return inner_->settings(); }
    std::optional<Failure> setSettings(const QString& s) override { return inner_->setSettings(s); }
    bool portOpen() const override { return inner_->portOpen(); }
    std::optional<Failure> setPortOpen(bool open) override { return inner_->setPortOpen(open); }
    OpenRefusal openRefusal() const override { return inner_->openRefusal(); }
    LossKind lossKind() const override { return inner_->lossKind(); }
    bool opening() const override { return inner_->opening(); }
    QByteArray input() override;
    std::optional<Failure> output(const QByteArray& bytes) override {
        return inner_->output(bytes);
    }
    qint64 outputRoom() const override { return inner_->outputRoom(); }
    qint64 roomTaken(const QByteArray& bytes) const override { return inner_->roomTaken(bytes); }
    int commEvent() const override { return inner_->commEvent(); }
    bool cdHolding() const override { return inner_->cdHolding(); }
    bool ctsHolding() const override { return inner_->ctsHolding(); }
    bool dsrHolding() const override { return inner_->dsrHolding(); }
    bool rtsEnable() const override { return inner_->rtsEnable(); }
    void setRtsEnable(bool on) override { inner_->setRtsEnable(on); }
    bool dtrEnable() const override { return inner_->dtrEnable(); }
    void setDtrEnable(bool on) override { inner_->setDtrEnable(on); }
    void setReceiveBatching(bool on) override { inner_->setReceiveBatching(on); }
    void receiveWaiting() override { inner_->receiveWaiting(); }
    void watchForDevice(bool on) override { inner_->watchForDevice(on); }

private:
    std::unique_ptr<SerialPort> inner_;
    std::function<std::uint8_t()> expected_;
    qint64 taken_ = 0;
    qint64 mismatches_ = 0;
};

std::int64_t monotonicNs();
