#pragma once

#include "errorlog/Failure.h"
#include "serial/PortPanel.h"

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
    static inline const QString ClosedStatus = QStringLiteral("COM порт закрыт");
    static inline const QString OpenStatus = QStringLiteral("COM порт открыт");
    static inline const QColor ClosedStatusColour{255, 0, 0};
    static inline const QColor OpenStatusColour{0, 0, 255};

    PortConnection(PortPanel panel, const ErrorLog& log, SameportNotice& notice,
                   QObject* parent = nullptr);

    // The connect handler (ssxpbut1_Click, ButSam2_Click). Every step after the
    // same-port check that fails is logged and the handler goes on.
    void Click();

    // Closes an open port, waits 0.1 s and opens it again with the current
    // settings texts; nothing when the port is closed.
    void reconnect();

    // True while the button offers to disconnect.
    bool shownOpen() const;

Q_SIGNALS:
    // The opening steps have run (the port may still have refused to open).
    void opened();

private:
    bool otherPortHoldsIt() const;
    void openSteps();
    void closeSteps();
    void showOpen();
    void showClosed();
    void onDeviceLost(const Failure& failure);
    void guarded(const std::optional<Failure>& failure) const;
    std::optional<Failure> setPortNumberFromList();

    PortPanel panel_;
    const ErrorLog& log_;
    SameportNotice& notice_;
};
