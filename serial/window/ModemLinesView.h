#pragma once

#include "serial/window/IndicatorPictures.h"

#include <QObject>

#include <array>

class QLabel;
class SerialPort;

// The CD, CTS, DSR, RTS and DTR indicators of both ports, and the RTS and DTR
// switches of port 1. The ports are the only record of the line states.
class ModemLinesView : public QObject {
    Q_OBJECT
public:
    // CD, CTS, DSR, RTS, DTR.
    using Indicators = std::array<QLabel*, 5>;

    ModemLinesView(const Indicators& leds1, const Indicators& leds2,
                   const IndicatorPictures& pictures, SerialPort& MSComm1, SerialPort& MSComm2,
                   QObject* parent = nullptr);

    void ShowLines();
    void ShowLines2();

    // Clicks of imgRTS and imgDTR.
    void imgRTS_Click();
    void imgDTR_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const Indicators& leds, const SerialPort& port);
    void lineChanged(SerialPort& port);

    SerialPort& MSComm1_;
    SerialPort& MSComm2_;
    Indicators leds1_;
    Indicators leds2_;
    IndicatorPictures pictures_;
    QLabel* imgRTS_;
    QLabel* imgDTR_;
};
