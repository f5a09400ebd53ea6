#include "serial/window/ModemLinesView.h"

#include "app/MainControls.h"
#include "serial/SerialPort.h"

#include <QLabel>
#include <QMouseEvent>

ModemLinesView::ModemLinesView(MainControls& c, SerialPort& MSComm1, SerialPort& MSComm2,
                               QObject* parent)
    : QObject(parent), c_(c), MSComm1_(MSComm1),
      MSComm2_(MSComm2), leds1_{c.imgCD, c.imgCTS, c.imgDSR, c.imgRTS, c.imgDTR},
      leds2_{c.imgCD2, c.imgCTS2, c.imgDSR2, c.imgRTS2, c.imgDTR2} {
    c.imgRTS->installEventFilter(this);
    c.imgDTR->installEventFilter(this);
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
    const std::array<bool, 5> states{port.cdHolding(), port.ctsHolding(), port.dsrHolding(),
                                     port.rtsEnable(), port.dtrEnable()};
    for (std::size_t i = 0; i < leds.size(); ++i)
        leds[i]->setPixmap(c_.imgLed[states[i] ? 1 : 0]->pixmap());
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
            if (watched == c_.imgRTS)
                imgRTS_Click();
            else if (watched == c_.imgDTR)
                imgDTR_Click();
        }
    }
    return QObject::eventFilter(watched, event);
}
