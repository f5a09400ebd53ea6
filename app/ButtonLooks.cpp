/*
 * Gives the window's buttons a face and hover colour by group, each group with its own hover
 * colour, and every macro button a grey face.
 */
#include "app/ButtonLooks.h"

#include "app/MainControls.h"

#include <initializer_list>

namespace {

const QColor white(255, 255, 255);
const QColor macroFace(224, 224, 224);
const QColor blue(0, 0, 255);
const QColor purple(128, 0, 128);
const QColor red(255, 0, 0);

void look(std::initializer_list<ButSam*> buttons, const QColor& face, const QColor& hover) {
    for (ButSam* b : buttons) {
        // A null slot is skipped, and the rest of its group is still coloured.
        if (!b)
            continue;
        b->setBackColor(face);
        b->setHighlightColor(hover);
    }
}

} // namespace

namespace ButtonLooks {

void apply(MainControls& c) {
    look({c.ssxpbut1, c.ButSam2, c.Command1, c.ButSam6}, white, blue);
    look({c.Command0, c.ButSam1}, white, red);
    look({c.Command2, c.Command4, c.Command3, c.ButSam3, c.ButSam4, c.ButSam5}, white, purple);
    look({c.ButSam7, c.ButSam8}, white, blue);
    // Each macro button goes through look() on its own, so an empty slot is skipped the same way.
    for (ButSam* macro : c.s_macros)
        look({macro}, macroFace, blue);
}

} // namespace ButtonLooks
