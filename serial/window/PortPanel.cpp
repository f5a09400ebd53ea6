/*
 * Gathers each of the two ports' controls, colours and reporting places into a PortPanel. Each
 * panel names the other port's list and connect button for the same-port check, and their
 * same-port notice labels are crossed as named: port 1 uses pct_err_port2, and port 2 uses
 * pct_err_port1. Port 1 additionally enables its macro buttons only while open.
 */
#include "serial/window/PortPanel.h"

#include "app/MainControls.h"
#include "app/WindowContext.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

PortPanel PortPanel::port1(WindowContext& ctx) {
    MainControls& c = ctx.ui;
    // The macro buttons join the three fixed controls, so they are enabled and disabled together
    // with the open port.
    QList<QWidget*> whileOpen{c.Command1, c.ButSam7, c.Check7};
    for (QWidget* macro : c.s_macros)
        whileOpen.append(macro);
    return PortPanel{.port = ctx.MSComm1,
                     .line = ctx.state.line1,
                     .list = c.Combo1,
                     .connect = c.ssxpbut1,
                     .status = c.Label_Connect,
                     .cycle = c.Check7,
                     .enabledWhileClosed = {c.Combo1, c.Command0, c.Frame4, c.Frame9},
                     .enabledWhileOpen = whileOpen,
                     .strip = {c.Picture3, c.Both_term, c.picLED},
                     .openColour = QColor(192, 255, 255),
                     .sameportNotice = c.pct_err_port2,
                     .connectPlace = ReportingPlaces::Connect1,
                     .receivePlace = ReportingPlaces::Receive1,
                     .otherList = c.Com_bo2,
                     .otherConnect = c.ButSam2};
}

PortPanel PortPanel::port2(WindowContext& ctx) {
    MainControls& c = ctx.ui;
    return PortPanel{.port = ctx.MSComm2,
                     .line = ctx.state.line2,
                     .list = c.Com_bo2,
                     .connect = c.ButSam2,
                     .status = c.Label_Connect2,
                     .cycle = c.Check3,
                     .enabledWhileClosed = {c.Com_bo2, c.ButSam1, c.Frame7, c.Frame8},
                     .enabledWhileOpen = {c.ButSam6, c.ButSam8, c.Check3},
                     .strip = {c.Picture20, c.Picture10, c.Option1[0], c.Option1[1], c.Check6},
                     .openColour = QColor(192, 255, 192),
                     .sameportNotice = c.pct_err_port1,
                     .connectPlace = ReportingPlaces::Connect2,
                     .receivePlace = ReportingPlaces::Receive2,
                     .otherList = c.Combo1,
                     .otherConnect = c.ssxpbut1};
}
