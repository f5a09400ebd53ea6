#pragma once

#include "errorlog/Failure.h"
#include "serial/OpenRefusal.h"
#include "serial/window/PortPanel.h"

#include <QObject>
#include <QString>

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

    PortConnection(PortPanel panel, const ErrorLog& log, SameportNotice& notice,
                   QObject* parent = nullptr);

    // The connect handler (ssxpbut1_Click, ButSam2_Click). Every step after the
    // same-port check that fails is logged and the handler goes on; a port
    // that does not open leaves the panel closed, telling why.
    void Click();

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

Q_SIGNALS:
    // The port has opened.
    void opened();

private:
    bool otherPortHoldsIt() const;
    void openSteps();
    void closeSteps();
    void showOpen();
    void showClosed(const OpenRefusal& refusal = {});
    void onDeviceLost(const Failure& failure);
    void startWaiting();
    void onDeviceBack();
    void guarded(const std::optional<Failure>& failure) const;
    std::optional<Failure> setPortNumberFromList();

    PortPanel panel_;
    const ErrorLog& log_;
    SameportNotice& notice_;
    bool waiting_ = false;
};
