/*
 * A scan clears the list and builds PortNames from the ports ini path and the detector. It keeps
 * the numbers of waiting ports out of the result, refills the list and updates the device tool
 * tip, which a choice in the list also refreshes.
 */
#include "serial/window/PortScan.h"

#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"

PortScan::PortScan(Com_bo* list, ButSam* scanButton, QString portsIniPath, QObject* parent)
    : QObject(parent), list_(list), portsIniPath_(std::move(portsIniPath)),
      detector_([] { return PortNames::detectSystemDevices(); }) {
    connect(scanButton, &ButSam::Click, this, &PortScan::Click);
    connect(list_, &Com_bo::Click, this, &PortScan::showChosenDevice);
}

PortNames PortScan::names() const {
    return PortNames(portsIniPath_, detector_);
}

void PortScan::Click() {
    list_->Clear();
    PortNames scanned = names();
    // Without kept numbers set, every detected number may be offered.
    if (kept_)
        scanned.keepNumbers(kept_());
    for (const QString& name : scanned.scan())
        list_->AddItem(name);
    showChosenDevice();
}

void PortScan::showChosenDevice() {
    const QString text = list_->Text();
    bool ok = false;
    // The three leading characters are skipped, so "COM7" gives 7; empty or unparsable text clears
    // the tip.
    const int number = text.mid(3).toInt(&ok);
    list_->setToolTip(ok ? names().devicePath(number) : QString());
}
