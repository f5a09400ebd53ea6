#pragma once

struct MainControls;

// Colours of the window's own buttons: white faces (light grey for the macro
// buttons) and a hover caption by kind: blue to connect and send, purple for
// the terminal's data commands, red to scan.
namespace ButtonLooks {

void apply(MainControls& c);

} // namespace ButtonLooks
