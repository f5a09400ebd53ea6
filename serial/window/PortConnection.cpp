#include "serial/window/PortConnection.h"

#include "controls/widgets/Background.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "errorlog/ErrorLog.h"
#include "serial/OpenRefusal.h"
#include "serial/PortFailures.h"
#include "serial/PortLineTexts.h"
#include "serial/SerialPort.h"
#include "serial/window/PortStatusText.h"
#include "serial/window/SameportNotice.h"
#include "serial/window/Sleep.h"

#include <QCheckBox>
#include <QLabel>

PortConnection::PortConnection(PortPanel panel, const ErrorLog& log, SameportNotice& notice,
                               QObject* parent)
    : QObject(parent), panel_(std::move(panel)), log_(log), notice_(notice) {
    connect(panel_.connect, &ButSam::Click, this, &PortConnection::Click);
    connect(&panel_.port, &SerialPort::deviceLost, this, &PortConnection::onDeviceLost);
    connect(&panel_.port, &SerialPort::deviceBack, this, &PortConnection::onDeviceBack);
    connect(panel_.list, &Com_bo::Click, this, &PortConnection::endWaiting);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &PortConnection::onRetryDue);
}

int PortConnection::retryDelayMs(int attempt) {
    return attempt >= 5 ? LastRetryMs : qMin(LastRetryMs, FirstRetryMs << attempt);
}

bool PortConnection::shownOpen() const {
    return panel_.connect->Caption() == OpenCaption;
}

void PortConnection::Click() {
    endWaiting();
    if (opening_) {
        cancelOpening();
        return;
    }
    if (otherPortHoldsIt()) {
        notice_.show(panel_.sameportNotice);
        return;
    }
    if (panel_.connect->Caption() == ClosedCaption)
        openSteps();
    else
        closeSteps();
}

void PortConnection::cancelOpening() {
    if (opening_ || panel_.port.opening())
        panel_.port.setPortOpen(false);
}

void PortConnection::reconnect() {
    if (!panel_.port.portOpen())
        return;
    Click();
    Sleep(1);
    Click();
}

bool PortConnection::otherPortHoldsIt() const {
    return panel_.list->Text() == panel_.otherList->Text() &&
           panel_.otherConnect->Caption() == OpenCaption;
}

void PortConnection::openSteps() {
    guarded(setPortNumberFromList());
    guarded(panel_.port.setFlowControl(panel_.line.Flow));
    guarded(panel_.port.setSettings(panel_.line.settingsString()));
    guarded(openPort());
    reopenedByWait_ = false;
    // A panel that shows open while its port is closed would hide the failure;
    // the closed state tells why instead.
    if (!panel_.port.portOpen()) {
        showClosed(panel_.port.openRefusal());
        return;
    }
    showOpen();
    Q_EMIT opened();
}

// The panel tells that the port is opening while it waits on the far side;
// a click meanwhile calls the opening off instead of starting another.
std::optional<Failure> PortConnection::openPort() {
    opening_ = true;
    PortStatusText::showNote(*panel_.status, OpeningStatus, PortStatusText::OpenColour);
    const auto failure = panel_.port.setPortOpen(true);
    opening_ = false;
    openClock_.start();
    return failure;
}

// A loss the port has noticed but not yet told comes out of the close; it is
// recorded, and the user's close stands.
void PortConnection::closeSteps() {
    closing_ = true;
    guarded(panel_.port.setPortOpen(false));
    closing_ = false;
    showClosed();
}

// The number follows "COM"; a list without a choice keeps the port's number.
std::optional<Failure> PortConnection::setPortNumberFromList() {
    const QString text = panel_.list->Text();
    bool ok = false;
    const short number = text.mid(3).toShort(&ok);
    if (!ok)
        return Failure{PortFailures::InvalidPropertyValue,
                       QStringLiteral("No port number in \"%1\"").arg(text)};
    return panel_.port.setCommPort(number);
}

void PortConnection::showOpen() {
    panel_.connect->setCaption(OpenCaption);
    PortStatusText::showOpen(*panel_.status);
    for (QWidget* w : std::as_const(panel_.enabledWhileClosed))
        w->setEnabled(false);
    for (QWidget* w : std::as_const(panel_.enabledWhileOpen))
        w->setEnabled(true);
    for (QWidget* w : std::as_const(panel_.strip))
        Background::fill(w, panel_.openColour);
}

void PortConnection::showClosed(const OpenRefusal& refusal) {
    panel_.connect->setCaption(ClosedCaption);
    PortStatusText::showClosedBecause(*panel_.status, refusal);
    for (QWidget* w : std::as_const(panel_.enabledWhileClosed))
        w->setEnabled(true);
    // The send buttons are off before the cycle box is cleared, so that its
    // handler, seeing the port closed, leaves them off.
    for (QWidget* w : std::as_const(panel_.enabledWhileOpen))
        w->setEnabled(false);
    for (QWidget* w : std::as_const(panel_.strip))
        Background::fill(w, Qt::white);
    // Clearing the box stops the repeating sender through its own handler.
    panel_.cycle->setChecked(false);
    Q_EMIT closed();
}

// The port has closed itself. The panel shows the closed state and the port
// waits for its device; the first loss of an episode of waiting writes its
// one record, and a port that did not hold is tried again after a pause.
void PortConnection::onDeviceLost(const Failure& failure) {
    const SerialPort::LossKind kind = panel_.port.lossKind();
    const bool held = kind == SerialPort::LossKind::Gone && openClock_.isValid() &&
                      openClock_.elapsed() >= SteadyMs;
    if (!(inEpisode_ && reopenedByWait_ && !held)) {
        log_.report(kind == SerialPort::LossKind::Gone ? panel_.receivePlace : panel_.connectPlace,
                    failure);
        inEpisode_ = true;
        attempts_ = 0;
    }
    // A server closes a client that another one has taken the port from
    // without a word, as it does when its device goes; the device gone, it
    // then refuses the next connection saying so. A silent close of the first
    // connection tried after such a loss is the other client taking the port
    // again: waiting on would take it from them in a loop.
    const bool takenOver =
        kind == SerialPort::LossKind::TakenOver ||
        (kind == SerialPort::LossKind::ClosedSilently && reopenedByWait_ && firstTryAfterUse_);
    firstTryAfterUse_ = kind == SerialPort::LossKind::Gone;
    if (closing_)
        return;
    if (panel_.port.portOpen())
        panel_.port.setPortOpen(false);
    if (shownOpen())
        showClosed();
    if (takenOver) {
        showTakenOver();
        return;
    }
    if (kind != SerialPort::LossKind::Gone && !reopenedByWait_) {
        // The user's opening failed: it is not waited on.
        inEpisode_ = false;
        showClosed(panel_.port.openRefusal());
        return;
    }
    const bool steady = kind == SerialPort::LossKind::Gone && openClock_.elapsed() >= SteadyMs;
    const OpenRefusal reason =
        kind == SerialPort::LossKind::Gone ? OpenRefusal{} : panel_.port.openRefusal();
    startWaiting(steady ? 0 : retryDelayMs(attempts_++), reason);
}

void PortConnection::showTakenOver() {
    waiting_ = false;
    inEpisode_ = false;
    retry_.stop();
    panel_.port.watchForDevice(false);
    OpenRefusal refusal = panel_.port.openRefusal();
    if (panel_.port.lossKind() != SerialPort::LossKind::TakenOver)
        refusal = OpenRefusals::takenOver(panel_.list->Text(), {}, {});
    PortStatusText::showClosedBecause(*panel_.status, refusal);
}

void PortConnection::startWaiting(int delayMs, const OpenRefusal& reason) {
    waiting_ = true;
    const QString when =
        delayMs > 0
            ? QStringLiteral("Порт попробует открыться снова через %1 с").arg(delayMs / 1000)
            : QStringLiteral("Порт откроется сам, когда оно вернется");
    const QString ending =
        QStringLiteral("; кнопка подключения, выбор порта или Scan прекращают ожидание.");
    if (reason.isEmpty())
        PortStatusText::showNote(*panel_.status, WaitingStatus, PortStatusText::ClosedColour,
                                 QStringLiteral("Устройство пропало. ") + when + ending);
    else
        PortStatusText::showNote(*panel_.status, reason.reason, PortStatusText::ClosedColour,
                                 reason.details + u' ' + when + ending);
    panel_.port.watchForDevice(false);
    if (delayMs > 0)
        retry_.start(delayMs);
    else
        panel_.port.watchForDevice(true);
}

void PortConnection::onRetryDue() {
    if (waiting_)
        panel_.port.watchForDevice(true);
}

void PortConnection::endWaiting() {
    retry_.stop();
    inEpisode_ = false;
    attempts_ = 0;
    if (!waiting_)
        return;
    waiting_ = false;
    panel_.port.watchForDevice(false);
    PortStatusText::showClosed(*panel_.status);
}

// Opened as the connect button would, without a record: a device that is back
// but cannot be opened yet (its permissions not set, the other port holding
// it, a server that refuses) is tried again after the next pause.
void PortConnection::onDeviceBack() {
    if (!waiting_)
        return;
    bool reopened = false;
    if (!otherPortHoldsIt() && !panel_.port.setFlowControl(panel_.line.Flow) &&
        !panel_.port.setSettings(panel_.line.settingsString()))
        reopened = !openPort() && panel_.port.portOpen();
    if (!waiting_) {
        // The user called the opening off.
        if (!panel_.port.portOpen())
            PortStatusText::showClosed(*panel_.status);
        return;
    }
    if (!reopened) {
        const SerialPort::LossKind kind = panel_.port.lossKind();
        const bool takenOver = kind == SerialPort::LossKind::TakenOver ||
                               (kind == SerialPort::LossKind::ClosedSilently && firstTryAfterUse_);
        firstTryAfterUse_ = false;
        if (takenOver) {
            showTakenOver();
            return;
        }
        startWaiting(retryDelayMs(attempts_++), panel_.port.openRefusal());
        return;
    }
    waiting_ = false;
    reopenedByWait_ = true;
    showOpen();
    Q_EMIT opened();
}

void PortConnection::guarded(const std::optional<Failure>& failure) const {
    if (failure)
        log_.report(panel_.connectPlace, *failure);
}
