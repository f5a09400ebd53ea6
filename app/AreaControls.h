#pragma once

#include "analysis/window/Port2ToolWidgets.h"
#include "serial/window/SerialChannels.h"
#include "terminal/window/DisplayModeChoice.h"
#include "terminal/window/ReceivePath.h"
#include "terminal/window/TerminalCommands.h"
#include "terminal/window/TerminalControls.h"
#include "transmit/window/CyclicSend.h"
#include "transmit/window/GeneratorControl.h"
#include "transmit/window/MacrosControl.h"
#include "transmit/window/SendActions.h"

struct MainControls;
struct WindowContext;

// Each area of the window gets its own controls from here; only the window
// knows where they all are.
namespace AreaControls {

IndicatorPictures indicatorPictures(const MainControls& c);

// Serial: connection panels, line options, scan buttons, modem lines.
SerialChannels::Controls serialChannels(WindowContext& ctx);
ReceivePath::Controls receivePath(WindowContext& ctx);

// Sending.
SendActions::Controls sendActions(const MainControls& c);
MacrosControl::Controls macros(const MainControls& c);
CyclicSend::Controls cyclicSend(const MainControls& c);
GeneratorControl::Controls generator(const MainControls& c);

// The terminals' own controls.
DisplayModeChoice::Controls displayMode(const MainControls& c);
TerminalControls::Controls terminalControls(const MainControls& c);
TerminalCommands::Controls terminalCommands(const MainControls& c);

// The port-2 packet tools.
Port2ToolWidgets port2Tools(const MainControls& c);

} // namespace AreaControls
