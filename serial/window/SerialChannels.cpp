#include "serial/window/SerialChannels.h"

#include "app/WindowContext.h"
#include "serial/window/LineOptions.h"
#include "serial/window/ModemLinesView.h"
#include "serial/window/PortConnection.h"
#include "serial/window/PortPanel.h"
#include "serial/window/PortScan.h"
#include "serial/window/SameportNotice.h"

#include "controls/widgets/ButSam.h"

#include <QDir>

SerialChannels::SerialChannels(WindowContext& ctx) {
    MainControls& c = ctx.ui;
    notice_ = std::make_unique<SameportNotice>(c.pct_err_port1, c.pct_err_port2);
    connection1_ = std::make_unique<PortConnection>(PortPanel::port1(ctx), ctx.log, *notice_);
    connection2_ = std::make_unique<PortConnection>(PortPanel::port2(ctx), ctx.log, *notice_);
    options1_.reset(LineOptions::port1(c, ctx.state.line1, ctx.settings, *connection1_, nullptr));
    options2_.reset(LineOptions::port2(c, ctx.state.line2, ctx.settings, *connection2_, nullptr));
    const QString portsIni = QDir(ctx.programFolder).filePath(QStringLiteral("ports.ini"));
    scan1_ = std::make_unique<PortScan>(c.Combo1, c.Command0, portsIni);
    scan2_ = std::make_unique<PortScan>(c.Com_bo2, c.ButSam1, portsIni);
    modemLines_ = std::make_unique<ModemLinesView>(c, ctx.MSComm1, ctx.MSComm2);
    // A rescan is a user action on the panel: it ends a wait for a lost device.
    QObject::connect(c.Command0, &ButSam::Click, connection1_.get(), &PortConnection::endWaiting);
    QObject::connect(c.ButSam1, &ButSam::Click, connection2_.get(), &PortConnection::endWaiting);
}

SerialChannels::~SerialChannels() = default;
