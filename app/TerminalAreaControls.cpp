/*
 * Builds each area's Controls struct from the widgets in MainControls. Each struct copies the
 * pointers that c holds at the time of the call and does not follow later changes to c. The
 * terminal and command areas both get txtTerminal, txtTerminal2 and List1.
 */
#include "app/AreaControls.h"

#include "app/MainControls.h"

namespace AreaControls {

DisplayModeChoice::Controls displayMode(const MainControls& c) {
    return {.params = c.params,
            .params2 = c.params2,
            .Check1 = c.Check1,
            .Check2 = c.Check2,
            .Label9 = c.Label9,
            .pct_outs = c.pct_outs};
}

TerminalControls::Controls terminalControls(const MainControls& c) {
    return {.Option1 = c.Option1,
            .Check6 = c.Check6,
            .Combo3 = c.Combo3,
            .Combo6 = c.Combo6,
            .Both_term = c.Both_term,
            .Picture8 = c.Picture8,
            .txtTerminal = c.txtTerminal,
            .txtTerminal2 = c.txtTerminal2,
            .List1 = c.List1};
}

// Pairs each port-1 data button with its port-2 counterpart: clear (Command2, ButSam3), save
// (Command4, ButSam4) and clipboard (Command3, ButSam5).
TerminalCommands::Controls terminalCommands(const MainControls& c) {
    return {.Command2 = c.Command2,
            .ButSam3 = c.ButSam3,
            .Command4 = c.Command4,
            .ButSam4 = c.ButSam4,
            .Command3 = c.Command3,
            .ButSam5 = c.ButSam5,
            .txtTerminal = c.txtTerminal,
            .txtTerminal2 = c.txtTerminal2,
            .List1 = c.List1};
}

} // namespace AreaControls
