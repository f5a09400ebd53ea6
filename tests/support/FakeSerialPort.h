#pragma once

#include "serial/SerialPort.h"

#include <QList>

#include <limits>

// A SerialPort under the test's control: it records what the code under test
// does with the port and lets the test play the device.
class FakeSerialPort final : public SerialPort {
    Q_OBJECT
public:
    using SerialPort::SerialPort;

    // SerialPort
    int commPort() const override { return commPort_; }
    std::optional<Failure> setCommPort(int n) override;
    QString settings() const override { return settings_; }
    std::optional<Failure> setSettings(const QString& settings) override;
    bool portOpen() const override { return open_; }
    std::optional<Failure> setPortOpen(bool open) override;
    OpenRefusal openRefusal() const override { return lastRefusal_; }
    QByteArray input() override;
    std::optional<Failure> output(const QByteArray& bytes) override;
    qint64 outputRoom() const override { return room; }
    qint64 roomTaken(const QByteArray& bytes) const override {
        return doublesFF ? bytes.size() + bytes.count(char(0xFF)) : bytes.size();
    }
    int commEvent() const override { return commEvent_; }
    bool cdHolding() const override { return open_ && cd_; }
    bool ctsHolding() const override { return open_ && cts_; }
    bool dsrHolding() const override { return open_ && dsr_; }
    bool rtsEnable() const override { return rts_; }
    void setRtsEnable(bool on) override { rts_ = on; }
    bool dtrEnable() const override { return dtr_; }
    void setDtrEnable(bool on) override { dtr_ = on; }

    // Failures to give instead of doing the operation; std::nullopt lets it work.
    // A failing open leaves the port closed, a failing write records nothing, a
    // failing setSettings or setCommPort keeps the previous value.
    std::optional<Failure> failOpen;
    std::optional<Failure> failOutput;
    std::optional<Failure> failSettings;
    std::optional<Failure> failCommPort;
    // What openRefusal() tells after failOpen.
    OpenRefusal refusal;
    // Bytes output() takes; more are refused.
    qint64 room = std::numeric_limits<qint64>::max();
    // Each 0xFF takes two bytes of the room, as telnet sends it.
    bool doublesFF = false;

    // What the code under test did.
    QList<QByteArray> writes; // one entry per successful output()
    int openCount = 0;        // successful openings
    int closeCount = 0;       // closings of an open port
    QByteArray allWritten() const;

    // Playing the device.
    void setCts(bool on) { cts_ = on; }
    void setDsr(bool on) { dsr_ = on; }
    void setCd(bool on) { cd_ = on; }
    // Adds bytes to the receive buffer without notifying.
    void queueInput(const QByteArray& bytes) { pending_ += bytes; }
    // Queues the bytes and raises the receive notification (code 2).
    void receive(const QByteArray& bytes);
    // Raises onComm with the code, whatever the port's state.
    void raise(int code);
    // The device goes away: the port closes and deviceLost is raised.
    void loseDevice(const Failure& failure);
    // The device goes as the real ports notice it: the port reads closed at
    // once and raises deviceLost from the event loop, or at once when it is
    // opened or closed first.
    void beginLoss(const Failure& failure);

private:
    void finishLoss();

    std::optional<Failure> pendingLoss_;
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    bool open_ = false;
    int commEvent_ = 0;
    bool cd_ = false;
    bool cts_ = false;
    bool dsr_ = false;
    bool rts_ = false;
    bool dtr_ = false;
    QByteArray pending_;
    OpenRefusal lastRefusal_;
};
