#pragma once

struct MainControls;
class QWidget;

// Builds the two send panels: heading, send line, paste and send buttons,
// "+CHR(13)", and below them the generator row (port 1) or the cyclic-send
// row (port 2).
namespace SendPanelBuilder {

void buildPort1(QWidget* Picture1, MainControls& c);
void buildPort2(QWidget* Picture8, MainControls& c);

} // namespace SendPanelBuilder
