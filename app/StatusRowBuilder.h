#pragma once

struct MainControls;
class QWidget;

// Builds the status rows under the port headings: connection text, modem-line
// indicators, packet time, and per port "2 терминал" and the mode badge, or the
// port-2 view choice and the packet counter.
namespace StatusRowBuilder {

void buildPort1(QWidget* Picture1, MainControls& c);
void buildPort2(QWidget* Picture8, MainControls& c);

} // namespace StatusRowBuilder
