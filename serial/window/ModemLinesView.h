#pragma once

#include <QObject>

#include <array>

class QLabel;
class QPixmap;
class SerialPort;
struct MainControls;

// The CD, CTS, DSR, RTS and DTR indicators of both ports, and the RTS and DTR
// switches of port 1. The ports are the only record of the line states.
class ModemLinesView : public QObject {
    Q_OBJECT
public:
    ModemLinesView(MainControls& c, SerialPort& MSComm1, SerialPort& MSComm2,
                   QObject* parent = nullptr);

    void ShowLines();
    void ShowLines2();

    // Clicks of imgRTS and imgDTR.
    void imgRTS_Click();
    void imgDTR_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // CD, CTS, DSR, RTS, DTR.
    using Indicators = std::array<QLabel*, 5>;
    void show(const Indicators& leds, const SerialPort& port);
    void lineChanged(SerialPort& port);

    MainControls& c_;
    SerialPort& MSComm1_;
    SerialPort& MSComm2_;
    Indicators leds1_;
    Indicators leds2_;
};
