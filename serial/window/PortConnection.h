#pragma once

#include "errorlog/Failure.h"
#include "serial/OpenRefusal.h"
#include "serial/window/PortPanel.h"

#include "serial/SerialPort.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class ErrorLog;
class SameportNotice;

// The connect button of one port: opens the port with its settings string or
// closes it, and switches the panel's controls between their closed and open
// states. The caption of the button is the connection state.
class PortConnection : public QObject {
    Q_OBJECT
public:
    static inline const QString ClosedCaption = QStringLiteral("Подключить");
    static inline const QString OpenCaption = QStringLiteral("Отключить");
    // The status text of a closed port that waits for its lost device.
    static inline const QString WaitingStatus = QStringLiteral("Ждём устройство");
    // The status text while the port waits on the far side to open.
    static inline const QString OpeningStatus = QStringLiteral("Открывается…");

    // A port lost sooner than this after it opened did not hold: its device
    // came back and went at once, or the server closed at once. Tries after
    // such losses are paced, 1 s, 2 s, 4 s … up to 30 s, and belong to the
    // episode of waiting that wrote the record.
    static constexpr int SteadyMs = 3000;
    static constexpr int FirstRetryMs = 1000;
    static constexpr int LastRetryMs = 30000;
    // The pause before try number `attempt`, counted from 0.
    static int retryDelayMs(int attempt);

    PortConnection(PortPanel panel, const ErrorLog& log, SameportNotice& notice,
                   QObject* parent = nullptr);

    // The connect handler (ssxpbut1_Click, ButSam2_Click). Every step after the
    // same-port check that fails is logged and the handler goes on; a port
    // that does not open leaves the panel closed, telling why.
    void Click();

    // The connect button while the port opens: the opening is called off,
    // without a record, and the panel stays closed. Closing the window does
    // the same.
    void cancelOpening();

    // Closes an open port, waits 0.1 s and opens it again with the current
    // settings texts; nothing when the port is closed.
    void reconnect();

    // True while the button offers to disconnect.
    bool shownOpen() const;

    // After a device loss the port waits for its device and opens again by
    // itself, with the settings in force, when it is back. Any action of the
    // user on the panel ends the waiting; the panel stays closed.
    bool waiting() const { return waiting_; }
    void endWaiting();
    // True while the port waits on the far side to open.
    bool opening() const { return opening_; }

Q_SIGNALS:
    // The port has opened.
    void opened();
    // The panel shows the port closed: the user closed it, it was lost, or
    // an opening failed.
    void closed();

private:
    bool otherPortHoldsIt() const;
    void openSteps();
    void closeSteps();
    void showOpen();
    void showClosed(const OpenRefusal& refusal = {});
    void onDeviceLost(const Failure& failure);
    void startWaiting(int delayMs, const OpenRefusal& reason);
    void onRetryDue();
    void onDeviceBack();
    void showTakenOver();
    std::optional<Failure> openPort();
    void guarded(const std::optional<Failure>& failure) const;
    std::optional<Failure> setPortNumberFromList();

    PortPanel panel_;
    const ErrorLog& log_;
    SameportNotice& notice_;
    bool waiting_ = false;
    bool opening_ = false;
    bool closing_ = false; // the user's close runs

    // One episode of waiting: its record is written, its tries are paced.
    QTimer retry_;
    bool inEpisode_ = false;
    int attempts_ = 0;
    bool reopenedByWait_ = false;
    bool firstTryAfterUse_ = false; // the next try follows the loss of a used port
    QElapsedTimer openClock_;
};
