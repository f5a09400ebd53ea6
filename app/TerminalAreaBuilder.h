#pragma once

struct MainControls;
class QWidget;

// Builds the frames that hold the terminals: Picture2 with txtTerminal, and
// Picture11 with txtTerminal2 and the list view List1 shown in its place.
namespace TerminalAreaBuilder {

void buildPort1(QWidget* Picture1, MainControls& c);
void buildPort2(QWidget* Picture8, MainControls& c);

} // namespace TerminalAreaBuilder
