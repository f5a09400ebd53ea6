#include "serial/window/SerialChannels.h"

#include "controls/widgets/ButSam.h"
#include "serial/window/PortConnection.h"
#include "serial/window/PortScan.h"
#include "serial/window/SameportNotice.h"

SerialChannels::SerialChannels(const Controls& c, const SettingsFile& settings, const ErrorLog& log,
                               const QString& portsIniPath) {
    notice_ = std::make_unique<SameportNotice>(c.panel2.sameportNotice, c.panel1.sameportNotice);
    connection1_ = std::make_unique<PortConnection>(c.panel1, log, *notice_);
    connection2_ = std::make_unique<PortConnection>(c.panel2, log, *notice_);
    options1_.reset(
        LineOptions::port1(c.options1, c.panel1.line, settings, *connection1_, nullptr));
    options2_.reset(
        LineOptions::port2(c.options2, c.panel2.line, settings, *connection2_, nullptr));
    scan1_ = std::make_unique<PortScan>(c.panel1.list, c.Command0, portsIniPath);
    scan2_ = std::make_unique<PortScan>(c.panel2.list, c.ButSam1, portsIniPath);
    modemLines_ = std::make_unique<ModemLinesView>(c.leds1, c.leds2, c.pictures, c.panel1.port,
                                                   c.panel2.port);
    // A rescan is a user action on the panel: it ends a wait for a lost device.
    QObject::connect(c.Command0, &ButSam::Click, connection1_.get(), &PortConnection::endWaiting);
    QObject::connect(c.ButSam1, &ButSam::Click, connection2_.get(), &PortConnection::endWaiting);
}

SerialChannels::~SerialChannels() = default;
