#pragma once

#include "errorlog/Failure.h"
#include "serial/LineSettings.h"
#include "serial/OpenRefusal.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <limits>
#include <optional>

// One serial port as the window uses it. The members mirror what the window's
// handlers rely on: a port number and a settings string set while closed, open
// and close, reading every waiting byte, writing, the modem lines, and one
// notification per event with its code in commEvent().
class SerialPort : public QObject {
    Q_OBJECT
public:
    // Codes of commEvent() while onComm() is being handled.
    enum CommEventCode {
        EvSend = 1,    // data written with output() has gone out
        EvReceive = 2, // bytes have arrived
        EvCts = 3,     // CTS changed
        EvDsr = 4,     // DSR changed
        EvCd = 5,      // CD changed
    };

    using QObject::QObject;
    ~SerialPort() override = default;

    // Port number n stands for the port named "COM" + n. Set while closed.
    virtual int commPort() const = 0;
    virtual std::optional<Failure> setCommPort(int n) = 0;

    // "speed,parity,data bits,stop bits", e.g. "9600,N,8,1". Set while closed.
    virtual QString settings() const = 0;
    virtual std::optional<Failure> setSettings(const QString& settings) = 0;

    // Flow control of the line, outside the settings string. Set while closed
    // it is applied at opening. A port that has none keeps nothing.
    virtual std::optional<Failure> setFlowControl(LineSettings::FlowControl flow) {
        Q_UNUSED(flow);
        return std::nullopt;
    }
    virtual LineSettings::FlowControl flowControl() const {
        return LineSettings::FlowControl::None;
    }
    // The speed the device runs at since the last opening, read back from it;
    // 0 from a port that cannot tell. A device may round a speed it cannot make.
    virtual qint32 speedInForce() const { return 0; }
    // True when the line format is set where the port is served, not by this
    // program (raw TCP): the settings string has no effect.
    virtual bool lineSetElsewhere() const { return false; }

    virtual bool portOpen() const = 0;
    // true opens, false closes. Opening an absent or busy port, or with settings
    // the device refuses, fails. An opening that waits on the far side lets
    // events run; a close meanwhile calls it off, and the opening then returns
    // no failure and leaves the port closed.
    virtual std::optional<Failure> setPortOpen(bool open) = 0;
    // True while an opening waits on the far side.
    virtual bool opening() const { return false; }
    // Why the last opening failed, in the user's words; empty after an opening
    // that worked or from a port that cannot tell.
    virtual OpenRefusal openRefusal() const { return {}; }

    // How the last loss, or the last failed opening, came about. Only a port
    // whose far side can say more than "gone" tells anything but Gone.
    enum class LossKind {
        Gone,           // the device went after the port had held
        ClosedAtOnce,   // the far side closed right after the opening, saying why
        ClosedSilently, // the same without a word
        TakenOver,      // the far side says another client holds the port
    };
    virtual LossKind lossKind() const { return LossKind::Gone; }

    // Every byte waiting, removed from the receive buffer.
    virtual QByteArray input() = 0;
    // Queues the bytes in order. Writing to a closed port fails, and so does
    // writing more than outputRoom() while the device is not taking bytes.
    virtual std::optional<Failure> output(const QByteArray& bytes) = 0;
    // How many bytes output() still takes now.
    virtual qint64 outputRoom() const { return std::numeric_limits<qint64>::max(); }
    // How much of outputRoom() output(bytes) takes: more than the bytes where
    // the port escapes some on their way.
    virtual qint64 roomTaken(const QByteArray& bytes) const { return bytes.size(); }

    // Batching on: bytes that follow a receive notification may wait a few
    // milliseconds and come with the next one, so a steady trickle costs a few
    // notifications a frame instead of one per arrival. Off: each arrival is
    // notified at once, the first one after switching off too.
    virtual void setReceiveBatching(bool on) { Q_UNUSED(on); }
    // Notifies, before returning, every byte that has arrived by now, whether
    // batching holds it back or its notification has not come yet.
    virtual void receiveWaiting() {}

    // After a device loss: watches, with a few cheap checks a second and
    // without opening anything, for the device of this port number to be
    // there again, and raises deviceBack() once when it is. Off, opening or
    // closing ends the watch. A port that cannot tell never raises it.
    virtual void watchForDevice(bool on) { Q_UNUSED(on); }

    // Code of the event being notified; valid inside a handler of onComm().
    virtual int commEvent() const = 0;

    // Input lines; false while closed or on a device without modem lines.
    virtual bool cdHolding() const = 0;
    virtual bool ctsHolding() const = 0;
    virtual bool dsrHolding() const = 0;

    // Output lines. Set while closed they are applied at opening.
    virtual bool rtsEnable() const = 0;
    virtual void setRtsEnable(bool on) = 0;
    virtual bool dtrEnable() const = 0;
    virtual void setDtrEnable(bool on) = 0;

Q_SIGNALS:
    // Raised on the owning thread for each event; commEvent() tells which.
    void onComm();
    // The device went away while open (adapter pulled). The port has already
    // closed itself; the description says why.
    void deviceLost(const Failure& failure);
    // The device watched for is there again; the port is still closed.
    void deviceBack();
    // The data bytes the window's port handed out by input() and took by
    // output(), in the order they crossed, for whoever traces the line (time
    // stamps, the sent lines shown, the running log). The port the window
    // holds raises them; a device or network port alone does not.
    void bytesReceived(const QByteArray& bytes);
    void bytesSent(const QByteArray& bytes);
};
