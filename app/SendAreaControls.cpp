/*
 * Gathers pointers from the window's control record into the bundles that the send, macro,
 * cyclic-send and generator code take; nothing is created or owned here.
 */
#include "app/AreaControls.h"

#include "app/MainControls.h"

namespace AreaControls {

SendActions::Controls sendActions(const MainControls& c) {
    // params[0] and params2[0] are each port's "HEX" option, passed as that port's hex view
    // switch.
    return {.Text2 = c.Text2,
            .Text4 = c.Text4,
            .Command1 = c.Command1,
            .ButSam6 = c.ButSam6,
            .ButSam7 = c.ButSam7,
            .ButSam8 = c.ButSam8,
            .Check1 = c.Check1,
            .Check2 = c.Check2,
            .txt_input = c.txt_input,
            .txt_input2 = c.txt_input2,
            .hexView1 = c.params[0],
            .hexView2 = c.params2[0]};
}

MacrosControl::Controls macros(const MainControls& c) {
    // Macros take port 1's hidden send buffer txt_input.
    return {c.U_macros, c.s_macros, c.l_macros, c.txt_input};
}

CyclicSend::Controls cyclicSend(const MainControls& c) {
    return {c.Check3, c.Com_bo3, c.lbl_counts};
}

GeneratorControl::Controls generator(const MainControls& c) {
    // The five byte slots pair each check, position list and byte field in order. The generator
    // also gets port 1's send line, the hidden Text5 and the paste and send buttons.
    return {.Check7 = c.Check7,
            .Com_bo4 = c.Com_bo4,
            .lbl_counts5 = c.lbl_counts5,
            .Opt2 = c.Opt2,
            .byteSlots = {{{c.Check8, c.Com_bo5, c.txtGenByte1},
                           {c.Check9, c.Com_bo6, c.txtGenByte2},
                           {c.Check10, c.Com_bo7, c.txtGenByte3},
                           {c.Check11, c.Com_bo8, c.txtGenByte4},
                           {c.Check17, c.Com_bo12, c.txtGenByte5}}},
            .Text2 = c.Text2,
            .Text5 = c.Text5,
            .ButSam7 = c.ButSam7,
            .Command1 = c.Command1};
}

} // namespace AreaControls
