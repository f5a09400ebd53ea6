#pragma once

#include "serial/LineSettings.h"
#include "serial/SerialPort.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>

// SerialPort on a device of the machine, driven through QSerialPort on the
// owning thread. The port named "COM" + n is the device path the resolver gives
// for n; an empty path means there is no such port.
class DevicePort final : public SerialPort {
    Q_OBJECT
public:
    using DeviceResolver = std::function<QString(int portNumber)>;

    // How often the input modem lines are read while open; the device gives no
    // notice when they change.
    static constexpr int LinePollIntervalMs = 50;
    // Longest wait of batched bytes: half a display frame, so what is shown
    // is at most one frame later than without batching.
    static constexpr int ReceiveBatchMs = 8;
    // A read this large is a fast stream already read in large blocks; a pause
    // after it would only slow the stream down.
    static constexpr qint64 BatchWorthBytes = 2048;
    // Bytes that come this soon after the previous notification (or the end
    // of a pause) come in small pieces that a pause gathers; bytes that come
    // further apart would arrive one by one all the same, and a pause would
    // only add wake-ups of its own.
    static constexpr int BatchGapMs = 2;
    // A pause after which this much came before the next pause (2 MB/s and
    // more) holds a fast stream back: the system's input buffers fill in a
    // few pauses' time and the device waits. Such a stream is read without
    // pauses until it leaves a gap.
    static constexpr qint64 OutrunBytes = 16 * 1024;
    // How often a lost device is looked for: a file-system lookup of its path.
    static constexpr int DeviceCheckMs = 500;

    explicit DevicePort(DeviceResolver resolver, QObject* parent = nullptr);
    ~DevicePort() override;

    int commPort() const override { return commPort_; }
    std::optional<Failure> setCommPort(int n) override;

    QString settings() const override { return settingsText_; }
    std::optional<Failure> setSettings(const QString& settings) override;

    std::optional<Failure> setFlowControl(LineSettings::FlowControl flow) override;
    LineSettings::FlowControl flowControl() const override { return flow_; }
    qint32 speedInForce() const override { return speedInForce_; }

    bool portOpen() const override;
    std::optional<Failure> setPortOpen(bool open) override;
    OpenRefusal openRefusal() const override { return refusal_; }

    QByteArray input() override;
    std::optional<Failure> output(const QByteArray& bytes) override;
    qint64 outputRoom() const override;

    int commEvent() const override { return commEvent_; }

    bool cdHolding() const override;
    bool ctsHolding() const override;
    bool dsrHolding() const override;

    bool rtsEnable() const override { return rts_; }
    void setRtsEnable(bool on) override;
    bool dtrEnable() const override { return dtr_; }
    void setDtrEnable(bool on) override;

    void setReceiveBatching(bool on) override;
    void receiveWaiting() override;
    void watchForDevice(bool on) override;

private:
    std::optional<Failure> open();
    std::optional<Failure> openFailure();
    void close();
    void writePending();
    void notifySent();
    std::optional<Failure> applyLineSettings(const LineSettings& line, const QString& text);
    std::optional<Failure> verifyLineSettings(const LineSettings& line, const QString& text) const;
    void applyOutputLines();
    void setOutputLine(bool rts, bool on);
    void startLineWatch();
    void pollLines();
    void notify(int code);
    qint64 systemInputWaiting() const;
    void findReadNotifier();
    void pauseReadNotifications();
    void resumeReadNotifications();
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);
    void startLoss(int number, const QString& why);
    void finishLoss();
    void checkDevice();
    QString portLabel() const;

    DeviceResolver resolver_;
    QSerialPort port_;
    QTimer linePoll_;
    QTimer deviceWatch_;

    // QSerialPort's own read notifier, switched off between batched reads.
    // Null when it cannot be found; batching then does nothing.
    QSocketNotifier* readNotifier_ = nullptr;
    bool batching_ = false;
    QTimer batchPause_;
    // Since the last notification or the end of the last pause.
    QElapsedTimer sinceReadNotice_;
    // A pause gathered OutrunBytes or more; no more pauses until the stream
    // leaves a gap.
    bool outrunsPauses_ = false;
    // Bytes taken when the last pause ran out; -1 when none did since the
    // last pause or gap.
    qint64 takenAtPauseEnd_ = -1;

    QString path_; // device of the last opening
    OpenRefusal refusal_;

    // Bytes the device has not taken yet, written as it becomes ready.
    QByteArray pendingOutput_;
    std::unique_ptr<QSocketNotifier> writeReady_;
    bool sentNoticeQueued_ = false;
    int commPort_ = 1;
    QString settingsText_ = QStringLiteral("9600,N,8,1");
    LineSettings line_;
    LineSettings::FlowControl flow_ = LineSettings::FlowControl::None;
    qint32 speedInForce_ = 0;

    int commEvent_ = 0;
    bool rts_ = false;
    bool dtr_ = false;

    // Devices without modem lines (pseudo-terminals) fail every line call; after
    // the first failure they are taken as all lines off and not asked again.
    bool inputLinesWork_ = false;
    bool outputLinesWork_ = false;
    QSerialPort::PinoutSignals lines_ = QSerialPort::NoSignal;

    // Bytes handed out by input() since the port opened; tells whether bytes
    // arrived while a receive notification was being handled.
    qint64 bytesTaken_ = 0;

    // Set at the first sign that the device went away; the port counts as
    // closed from then on and finishLoss() completes the closing.
    bool lossPending_ = false;
    Failure loss_;
    // Errors raised while closing on purpose are not a lost device.
    bool closing_ = false;
};
