/*
 * Maps the window's controls onto the port-2 tool structure with designated initializers. Each
 * field is set by name, and the fields must appear in the order they are declared in
 * Port2ToolWidgets.
 */
#include "app/AreaControls.h"

#include "app/MainControls.h"

namespace AreaControls {

Port2ToolWidgets port2Tools(const MainControls& c) {
    // countsReset is Label4[5], the label whose click resets the counters, and boardRow is
    // Picture4[5], the row that is filled with colour while the boards are shown.
    return {.hexOption2 = c.params2[0],
            .packetCounts = c.Label4[7],
            .countsReset = c.Label4[5],
            .badPackets = c.lblBadPackets,
            .List1 = c.List1,
            .Check6 = c.Check6,
            .Check12 = c.Check12,
            .graphSwitches = {c.Check13, c.Check14, c.Check15},
            .graphPositions = {c.Com_bo9, c.Com_bo10, c.Com_bo11},
            .graphValues = {c.txtGraphValue1, c.txtGraphValue2, c.txtGraphValue3},
            .Pict_graf = c.Pict_graf,
            .Check16 = c.Check16,
            .boardRow = c.Picture4[5],
            .Pict_tablo = c.Pict_tablo,
            .Check4 = c.Check4,
            .txtSoundBytes = c.txtSoundBytes,
            .lbl_counts2 = c.lbl_counts2,
            .ssound = c.ssound,
            .Check5 = c.Check5,
            .txtReplyTrigger = c.txtReplyTrigger,
            .txtReplyBytes = c.txtReplyBytes,
            .lbl_counts3 = c.lbl_counts3};
}

} // namespace AreaControls
