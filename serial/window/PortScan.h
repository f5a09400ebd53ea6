#pragma once

#include "serial/PortNames.h"

#include <functional>

#include <QList>
#include <QObject>
#include <QString>

class ButSam;
class Com_bo;

// The "Scan" button of one port: fills the port list with the ports present,
// COM1 to COM20 ascending, with none chosen. The list's tool tip names the
// device behind the chosen port.
class PortScan : public QObject {
    Q_OBJECT
public:
    PortScan(Com_bo* list, ButSam* scanButton, QString portsIniPath, QObject* parent = nullptr);

    // The click of Command0 / ButSam1.
    void Click();

    // Where the devices present are found; the system's tty class by default.
    void setDetector(PortNames::Detector detector) { detector_ = std::move(detector); }
    // The numbers a scan must not give away (ports waiting for their device).
    void setKeptNumbers(std::function<QList<int>()> kept) { kept_ = std::move(kept); }

private:
    void showChosenDevice();
    PortNames names() const;

    Com_bo* list_;
    QString portsIniPath_;
    PortNames::Detector detector_;
    std::function<QList<int>()> kept_;
};
