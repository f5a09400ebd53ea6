#include "app/WindowAreas.h"

#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "analysis/window/PacketOptionsControl.h"
#include "analysis/window/Port2ToolsControl.h"
#include "app/AreaControls.h"
#include "app/BuilderKit.h"
#include "app/MacrosToggle.h"
#include "app/MainLayoutApply.h"
#include "app/PanelContent.h"
#include "app/WindowContext.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/Twips.h"
#include "serial/widgets/AreaOptionsSection.h"
#include "serial/widgets/PacketOptionsSection.h"
#include "serial/widgets/PortOptionsDialog.h"
#include "serial/window/PortConnection.h"
#include "serial/window/PortOptions.h"
#include "serial/window/SerialChannels.h"
#include "terminal/widgets/TerminalOptionsSection.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/TerminalTrace.h"
#include "trace/widgets/TraceLogMark.h"
#include "trace/widgets/TraceLogSection.h"
#include "trace/window/TraceLogControl.h"
#include "transmit/window/SendActions.h"

#include <QDir>

namespace {

// The analysis tools' content widgets, put into the places the window keeps
// for them.
Port2ToolPanels insertPort2ToolPanels(MainControls& c) {
    const Port2ToolPanels panels{new MiniGraphPanel, new VirtualBoardPanel, new VirtualBoardRows};
    PanelContent::insertGraphPanel(c, panels.graphs);
    PanelContent::insertBoardPanel(c, panels.boards);
    PanelContent::insertBoardRows(c, panels.boardRows);
    return panels;
}

// A size change is what runs the window's layout, which shares the width
// between the two port areas.
void widenByATwip(QWidget& form) {
    const double widthTwips = Twips::fromPixels(form.width(), form) + 10;
    form.resize(Twips::toPixels(widthTwips, form), form.height());
}

} // namespace

WindowAreas::WindowAreas() = default;
WindowAreas::~WindowAreas() = default;

void WindowAreas::build(WindowContext& ctx) {
    MainControls& c = ctx.ui;
    const auto layOutAgain = [&ctx] { MainLayoutApply::run(ctx.form, ctx.ui); };
    serialChannels = std::make_unique<SerialChannels>(
        AreaControls::serialChannels(ctx), ctx.settings, ctx.log,
        QDir(ctx.programFolder).filePath(QStringLiteral("ports.ini")));
    receivePath =
        std::make_unique<ReceivePath>(AreaControls::receivePath(ctx), ctx.settings, ctx.log);
    displayMode = std::make_unique<DisplayModeChoice>(AreaControls::displayMode(c), ctx.MSComm1,
                                                      ctx.settings);
    displayMode->setReconnectPort1([this] { serialChannels->connection1().reconnect(); });
    QObject::connect(&serialChannels->connection1(), &PortConnection::opened, displayMode.get(),
                     &DisplayModeChoice::showBadge);
    terminalControls = std::make_unique<TerminalControls>(
        AreaControls::terminalControls(c), ctx.settings, [&ctx] { widenByATwip(ctx.form); });
    // Find looks for bytes in the HEX view, for text in the ASCII view.
    c.txtTerminal->setFindsBytes([this] { return !displayMode->views().AsciiView1; });
    c.txtTerminal2->setFindsBytes([this] { return !displayMode->views().AsciiView2; });
    terminalTrace =
        std::make_unique<TerminalTrace>(TerminalTrace::Port{ctx.MSComm1, *c.txtTerminal},
                                        TerminalTrace::Port{ctx.MSComm2, *c.txtTerminal2},
                                        receivePath->port1(), receivePath->port2());
    QObject::connect(terminalControls.get(), &TerminalControls::optionsInForce, terminalTrace.get(),
                     &TerminalTrace::setOptions);
    terminalCommands = std::make_unique<TerminalCommands>(AreaControls::terminalCommands(c),
                                                          ctx.form, ctx.programFolder);
    sendActions = std::make_unique<SendActions>(AreaControls::sendActions(c), ctx.MSComm1,
                                                ctx.MSComm2, ctx.settings, ctx.log);
    macros = std::make_unique<MacrosControl>(AreaControls::macros(c), ctx.settings, *sendActions);
    cyclicSend =
        std::make_unique<CyclicSend>(AreaControls::cyclicSend(c), ctx.settings, *sendActions);
    generator = std::make_unique<GeneratorControl>(AreaControls::generator(c), ctx.settings,
                                                   ctx.MSComm1, *sendActions);
    port2Tools = std::make_unique<Port2ToolsControl>(
        AreaControls::port2Tools(c), insertPort2ToolPanels(c),
        Port2ToolsControl::Services{receivePath->port2(), ctx.MSComm2, ctx.settings, ctx.log,
                                    layOutAgain});
    // Port 2's packets end in its packet tools, and a line sent on port 2
    // starts their counters again.
    receivePath->port2().setPacketEnd([this] { port2Tools->runPacketEnd(); });
    QObject::connect(sendActions.get(), &SendActions::packetCountersResetAsked, port2Tools.get(),
                     &Port2ToolsControl::resetCounters);
    // Each port's receiver and trace show what arrives and goes in the port's
    // view, and port 2's tools read packets in it.
    QObject::connect(displayMode.get(), &DisplayModeChoice::viewChanged, receivePath.get(),
                     [this](int port, bool ascii) {
                         receiver(port).setAsciiView(ascii);
                         terminalTrace->setAsciiView(port, ascii);
                         if (port == 2)
                             port2Tools->setAsciiView2(ascii);
                     });
    packetOptions = std::make_unique<PacketOptionsControl>(ctx.settings);
    // A port's packets end and are checked as its options say; its check goes
    // with everything its senders send, and port 2's with the reply and its
    // packet end.
    QObject::connect(packetOptions.get(), &PacketOptionsControl::optionsChanged,
                     packetOptions.get(), [this](int port, const PortPacketOptions& options) {
                         receiver(port).setPacketEnd(options.packetEnd, options.characterSilence);
                         receiver(port).setReceiveCheck(
                             options.checkOn ? std::optional<FrameCheck>(options.check)
                                             : std::nullopt);
                         sendActions->setAddedCheck(port, AddedCheck::of(options));
                         if (port == 2)
                             port2Tools->setPacketOptions(options);
                     });
    buildTraceLog(ctx);
    // While port 1 shows both directions of one line, its log holds both too.
    QObject::connect(terminalControls.get(), &TerminalControls::monitorChanged, traceLog.get(),
                     &TraceLogControl::setBothPortsInOneFile);
    addOptionSections();
    MacrosToggle::handleClicks(ctx);
}

// The log follows each port's connection; its stop mark sits at the left end
// of the port's status, over nothing while it is hidden.
void WindowAreas::buildTraceLog(WindowContext& ctx) {
    std::array<TraceLogMark*, 2> marks{new TraceLogMark(ctx.ui.Picture3),
                                       new TraceLogMark(ctx.ui.Picture20)};
    for (TraceLogMark* mark : marks)
        BuilderKit::place(mark, PanelRect{15, 150, 135, 135});
    traceLog = std::make_unique<TraceLogControl>(TraceLogControl::Services{ctx.MSComm1, ctx.MSComm2,
                                                                           ctx.settings, ctx.log,
                                                                           ctx.programFolder},
                                                 marks);
    // The name in the port's list is the one it opens under.
    traceLog->setPortNames(
        [&c = ctx.ui](int port) { return (port == 1 ? c.Combo1 : c.Com_bo2)->Text(); });
    for (const int port : {1, 2}) {
        PortConnection& connection =
            port == 1 ? serialChannels->connection1() : serialChannels->connection2();
        QObject::connect(&connection, &PortConnection::opened, traceLog.get(),
                         [this, port] { traceLog->portOpened(port); });
        QObject::connect(&connection, &PortConnection::closed, traceLog.get(),
                         [this, port] { traceLog->portClosed(port); });
    }
}

PortReceiver& WindowAreas::receiver(int port) {
    return port == 1 ? receivePath->port1() : receivePath->port2();
}

// Each port's dialog holds, under its line, the sections of the areas that
// keep options per port; each area fills its own and puts it in force.
void WindowAreas::addOptionSections() {
    for (const int port : {1, 2}) {
        PortOptionsDialog& dialog = port == 1 ? serialChannels->portOptions1().dialog()
                                              : serialChannels->portOptions2().dialog();
        auto* packets = new PacketOptionsSection;
        // Only port 2 has packet tools to limit.
        packets->goodPacketsOnly()->setVisible(port == 2);
        dialog.addSection(new AreaOptionsSection(
            PacketOptionsSection::Heading, packets,
            [this, port, packets] { packets->load(packetOptions->options(port)); },
            [this, port, packets] { packetOptions->apply(port, packets->options()); }));
        auto* terminal = new TerminalOptionsSection;
        // Only port 1's terminal can show the other port's bytes.
        terminal->monitorBox()->setVisible(port == 1);
        dialog.addSection(new AreaOptionsSection(
            TerminalOptionsSection::Heading, terminal,
            [this, port, terminal] { terminalControls->loadSection(port, *terminal); },
            [this, port, terminal] { terminalControls->applySection(port, *terminal); }));
        auto* trace = new TraceLogSection;
        dialog.addSection(new AreaOptionsSection(
            TraceLogSection::Heading, trace,
            [this, port, trace] { traceLog->loadSection(port, *trace); },
            [this, port, trace] { traceLog->applySection(port, *trace); }));
    }
}

// Within a step the areas run in the order they are added here.
RestoreTable WindowAreas::restoreTable() {
    RestoreTable table;
    serialChannels->addRestoreSteps(table);
    receivePath->addRestoreSteps(table);
    sendActions->addRestoreSteps(table);
    macros->addRestoreSteps(table);
    cyclicSend->addRestoreSteps(table);
    generator->addRestoreSteps(table);
    port2Tools->addRestoreSteps(table);
    packetOptions->addRestoreSteps(table);
    displayMode->addRestoreSteps(table);
    terminalControls->addRestoreSteps(table);
    traceLog->addRestoreSteps(table);
    return table;
}

SaveTable WindowAreas::saveTable() {
    SaveTable table;
    serialChannels->addSaveSteps(table);
    sendActions->addSaveSteps(table);
    macros->addSaveSteps(table);
    port2Tools->addSaveSteps(table);
    terminalControls->addSaveSteps(table);
    return table;
}
