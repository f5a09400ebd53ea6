#include "app/WindowAreas.h"

#include "analysis/window/Port2ToolsControl.h"
#include "app/MacrosToggle.h"
#include "app/WindowContext.h"
#include "serial/window/ModemLinesView.h"
#include "serial/window/PortConnection.h"
#include "serial/window/ReceivePath.h"
#include "serial/window/SerialChannels.h"
#include "terminal/window/DisplayModeChoice.h"
#include "terminal/window/TerminalCommands.h"
#include "terminal/window/TerminalControls.h"
#include "transmit/window/CyclicSend.h"
#include "transmit/window/GeneratorControl.h"
#include "transmit/window/MacrosControl.h"
#include "transmit/window/SendActions.h"

WindowAreas::WindowAreas() = default;
WindowAreas::~WindowAreas() = default;

void WindowAreas::build(WindowContext& ctx) {
    serialChannels = std::make_unique<SerialChannels>(ctx);
    receivePath = std::make_unique<ReceivePath>(ctx);
    displayMode = std::make_unique<DisplayModeChoice>(ctx);
    displayMode->setReconnectPort1([this] { serialChannels->connection1().reconnect(); });
    QObject::connect(&serialChannels->connection1(), &PortConnection::opened, displayMode.get(),
                     &DisplayModeChoice::showBadge);
    terminalControls = std::make_unique<TerminalControls>(ctx);
    terminalCommands = std::make_unique<TerminalCommands>(ctx);
    sendActions = std::make_unique<SendActions>(ctx);
    macros = std::make_unique<MacrosControl>(ctx.ui, *sendActions);
    cyclicSend = std::make_unique<CyclicSend>(ctx.ui, ctx.settings, *sendActions);
    generator = std::make_unique<GeneratorControl>(ctx.ui, ctx.settings, ctx.MSComm1, *sendActions);
    port2Tools = std::make_unique<Port2ToolsControl>(ctx, receivePath->port2(), *sendActions);
    MacrosToggle::handleClicks(ctx);
}

RestoreHooks WindowAreas::restoreHooks() {
    RestoreHooks hooks;
    if (serialChannels) {
        hooks.showLines1 = [this] { serialChannels->modemLines().ShowLines(); };
        hooks.showLines2 = [this] { serialChannels->modemLines().ShowLines2(); };
    }
    if (macros)
        hooks.setMacroCheckInterval = [this](int ms) { macros->setPlaceholderCheckInterval(ms); };
    if (port2Tools) {
        hooks.resetPacketCounters = [this] { port2Tools->resetCounters(); };
        hooks.resetGraphs = [this] { port2Tools->resetGraphs(); };
    }
    return hooks;
}
