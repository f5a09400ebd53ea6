#pragma once

#include <QColor>
#include <QString>

#include <array>

struct MainControls;
class QWidget;

// Builds a port's settings column (Frame1 or Frame2): port list, connect and
// scan buttons, speed, data bits, stop bits, view, font size, the data buttons
// and the "port already open" notice. Both columns share the design; only
// names, colours and the speed order differ.
namespace SettingsColumnBuilder {

void buildPort1(QWidget* Picture1, MainControls& c);
void buildPort2(QWidget* Picture8, MainControls& c);

} // namespace SettingsColumnBuilder
