/*
 * Paints the five modem-line indicators of each port from that port's current line states. Port
 * 1's RTS and DTR indicators also act as switches. A CTS, DSR or CD comm event repaints the
 * indicators of the port that sent it, and a click toggles the line on port 1 and repaints at
 * once.
 */
#include "serial/window/ModemLinesView.h"

#include "serial/SerialPort.h"

#include <QLabel>
#include <QMouseEvent>

ModemLinesView::ModemLinesView(const Indicators& leds1, const Indicators& leds2,
                               const IndicatorPictures& pictures, SerialPort& MSComm1,
                               SerialPort& MSComm2, QObject* parent)
    : QObject(parent), MSComm1_(MSComm1), MSComm2_(MSComm2), leds1_(leds1), leds2_(leds2),
      pictures_(pictures), imgRTS_(leds1[3]), imgDTR_(leds1[4]) {
    imgRTS_->installEventFilter(this);
    imgDTR_->installEventFilter(this);
    connect(&MSComm1_, &SerialPort::onComm, this, [this] { lineChanged(MSComm1_); });
    connect(&MSComm2_, &SerialPort::onComm, this, [this] { lineChanged(MSComm2_); });
}

void ModemLinesView::ShowLines() {
    show(leds1_, MSComm1_);
}

void ModemLinesView::ShowLines2() {
    show(leds2_, MSComm2_);
}

void ModemLinesView::show(const Indicators& leds, const SerialPort& port) {
    // The order matches Indicators, so states[i] belongs to leds[i].
    const std::array<bool, 5> states{port.cdHolding(), port.ctsHolding(), port.dsrHolding(),
                                     port.rtsEnable(), port.dtrEnable()};
    for (std::size_t i = 0; i < leds.size(); ++i)
        leds[i]->setPixmap((states[i] ? pictures_.lineOn : pictures_.lineOff)->pixmap());
}

// Sent and received data are the receive path's; only line changes are ours.
void ModemLinesView::lineChanged(SerialPort& port) {
    const int code = port.commEvent();
    if (code != SerialPort::EvCts && code != SerialPort::EvDsr && code != SerialPort::EvCd)
        return;
    if (&port == &MSComm1_)
        ShowLines();
    else
        ShowLines2();
}

void ModemLinesView::imgRTS_Click() {
    // Off while the driver owns RTS (RTS/CTS flow control).
    if (!imgRTS_->isEnabled())
        return;
    // The port is the record: the new state is read back from it when the indicators are
    // repainted.
    MSComm1_.setRtsEnable(!MSComm1_.rtsEnable());
    ShowLines();
}

void ModemLinesView::imgDTR_Click() {
    MSComm1_.setDtrEnable(!MSComm1_.dtrEnable());
    ShowLines();
}

// A click is a left-button release over the indicator it was pressed on.
bool ModemLinesView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* led = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            led->rect().contains(mouse->position().toPoint())) {
            if (watched == imgRTS_)
                imgRTS_Click();
            else if (watched == imgDTR_)
                imgDTR_Click();
        }
    }
    // The event is passed on, so the label still receives its mouse events.
    return QObject::eventFilter(watched, event);
}
