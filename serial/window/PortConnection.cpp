#include "serial/window/PortConnection.h"

#include "controls/widgets/Background.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "errorlog/ErrorLog.h"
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
}

bool PortConnection::shownOpen() const {
    return panel_.connect->Caption() == OpenCaption;
}

void PortConnection::Click() {
    endWaiting();
    if (otherPortHoldsIt()) {
        notice_.show(panel_.sameportNotice);
        return;
    }
    if (panel_.connect->Caption() == ClosedCaption)
        openSteps();
    else
        closeSteps();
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
    guarded(panel_.port.setPortOpen(true));
    // A panel that shows open while its port is closed would hide the failure;
    // the closed state tells why instead.
    if (!panel_.port.portOpen()) {
        showClosed(panel_.port.openRefusal());
        return;
    }
    showOpen();
    Q_EMIT opened();
}

void PortConnection::closeSteps() {
    guarded(panel_.port.setPortOpen(false));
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
}

// The port has closed itself. One record, the panel shows the closed state and
// the port waits for its device.
void PortConnection::onDeviceLost(const Failure& failure) {
    log_.report(panel_.receivePlace, failure);
    if (panel_.port.portOpen())
        panel_.port.setPortOpen(false);
    if (shownOpen())
        showClosed();
    startWaiting();
}

void PortConnection::startWaiting() {
    waiting_ = true;
    PortStatusText::showNote(
        *panel_.status, WaitingStatus, PortStatusText::ClosedColour,
        QStringLiteral("Устройство пропало. Порт откроется сам, когда оно вернется; "
                       "кнопка подключения, выбор порта или Scan прекращают ожидание."));
    panel_.port.watchForDevice(true);
}

void PortConnection::endWaiting() {
    if (!waiting_)
        return;
    waiting_ = false;
    panel_.port.watchForDevice(false);
    PortStatusText::showClosed(*panel_.status);
}

// Opened as the connect button would, without a record: a device that is back
// but cannot be opened yet (its permissions not set, the other port holding
// it) is waited for further.
void PortConnection::onDeviceBack() {
    if (!waiting_)
        return;
    const bool reopened = !otherPortHoldsIt() && !panel_.port.setFlowControl(panel_.line.Flow) &&
                          !panel_.port.setSettings(panel_.line.settingsString()) &&
                          !panel_.port.setPortOpen(true) && panel_.port.portOpen();
    if (!reopened) {
        if (waiting_)
            panel_.port.watchForDevice(true);
        return;
    }
    waiting_ = false;
    showOpen();
    Q_EMIT opened();
}

void PortConnection::guarded(const std::optional<Failure>& failure) const {
    if (failure)
        log_.report(panel_.connectPlace, *failure);
}
