/*
 * Assembles the panel descriptions and control bundles that the serial channel and receive code
 * take, drawing on the window context's ports, line state and control record. Two helpers describe
 * the port 1 and port 2 panels in parallel form, and each names the other port's list and connect
 * button. serialChannels joins them with the option groups, modem-line images and options-dialog
 * marks. receivePath pairs each port with its terminal and Rx/Tx images.
 */
#include "app/AreaControls.h"

#include "app/WindowContext.h"

namespace {

// Copies a fixed-size radio group into a QList in array order, so index 0 stays first.
template <std::size_t N> QList<QRadioButton*> listOf(const std::array<QRadioButton*, N>& group) {
    return QList<QRadioButton*>(group.begin(), group.end());
}

PortPanel panel1(WindowContext& ctx) {
    MainControls& c = ctx.ui;
    // Port 1's open-only controls are send, paste, the generator check and all five macro send
    // buttons. Port 2 has no macros, so its list is fixed.
    QList<QWidget*> whileOpen{c.Command1, c.ButSam7, c.Check7};
    for (QWidget* macro : c.s_macros)
        whileOpen.append(macro);
    // Port 1 names Com_bo2 and ButSam2 as the other port's controls, and panel2 names Combo1 and
    // ssxpbut1. The same-port notice is the label in port 1's own area, pct_err_port2. Open ports
    // get a light cyan colour here and light green in port 2.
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

PortPanel panel2(WindowContext& ctx) {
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

} // namespace

namespace AreaControls {

// serialChannels and receivePath both take the same four imgLed pictures from here.
IndicatorPictures indicatorPictures(const MainControls& c) {
    return {c.imgLed[0], c.imgLed[1], c.imgLed[2], c.imgLed[3]};
}

SerialChannels::Controls serialChannels(WindowContext& ctx) {
    const MainControls& c = ctx.ui;
    // Port 1's options dialog marks imgRTS as its RTS switch, while port 2's has none. Both leave
    // the tip and shortcut text empty.
    return SerialChannels::Controls{
        .panel1 = panel1(ctx),
        .panel2 = panel2(ctx),
        .options1 = {listOf(c.comps_ports), listOf(c.Bits), listOf(c.stop_bit)},
        .options2 = {listOf(c.comps_ports2), listOf(c.Bits2), listOf(c.stop_bit2)},
        .Command0 = c.Command0,
        .ButSam1 = c.ButSam1,
        .leds1 = {c.imgCD, c.imgCTS, c.imgDSR, c.imgRTS, c.imgDTR},
        .leds2 = {c.imgCD2, c.imgCTS2, c.imgDSR2, c.imgRTS2, c.imgDTR2},
        .pictures = indicatorPictures(c),
        .optionsDialog1 = {.portNumber = 1,
                           .window = &ctx.form,
                           .marks = {.heading = c.Label8[8],
                                     .speedPanel = c.Frame3,
                                     .bitsPanel = c.Frame4,
                                     .stopPanel = c.Frame9,
                                     .rtsSwitch = c.imgRTS,
                                     .rtsTip = {},
                                     .shortcutText = {}}},
        .optionsDialog2 = {.portNumber = 2,
                           .window = &ctx.form,
                           .marks = {.heading = c.Label8[13],
                                     .speedPanel = c.Picture26,
                                     .bitsPanel = c.Frame7,
                                     .stopPanel = c.Frame8,
                                     .rtsSwitch = nullptr,
                                     .rtsTip = {},
                                     .shortcutText = {}}}};
}

ReceivePath::Controls receivePath(WindowContext& ctx) {
    const MainControls& c = ctx.ui;
    // The terminals and the Rx/Tx images are dereferenced into references, so they must already be
    // built when this runs.
    return ReceivePath::Controls{.port1 = {ctx.MSComm1, *c.txtTerminal, *c.imgRx, *c.imgTx,
                                           ReportingPlaces::Receive1, false},
                                 .port2 = {ctx.MSComm2, *c.txtTerminal2, *c.imgRx2, *c.imgTx2,
                                           ReportingPlaces::Receive2, true},
                                 .Com_bo1 = c.Com_bo1,
                                 .Combo4 = c.Combo4,
                                 .pictures = indicatorPictures(c)};
}

} // namespace AreaControls
