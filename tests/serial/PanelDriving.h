#pragma once

#include "support/WindowFixture.h"

#include <QString>

// Drives the connection panels of the real window the way a user does.
namespace PanelDriving {

// Clicks the speed, data-bits and stop-bits options of a port by index.
void chooseLine(WindowFixture& fx, int port, int speed, int dataBits, int stopBits);

// Fills a port list from ports.ini only, as the Scan button does, without
// looking at the machine's own devices.
void scanMappedPorts(WindowFixture& fx, int port);

// Clicks the port's connect button.
void clickConnect(WindowFixture& fx, int port);

} // namespace PanelDriving
