/*
 * Creates the macros panel inside Frame1 with five rows 570 twips apart, each a name field and an
 * initially disabled button on one line and a content field below. It then creates the toggle bar
 * at its shown position.
 */
#include "app/MacrosPanelBuilder.h"

#include "app/BuilderKit.h"
#include "app/Fonts.h"
#include "app/MacrosToggle.h"
#include "app/MainControls.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/EntryField.h"

#include <QFrame>

using namespace BuilderKit;

namespace MacrosPanelBuilder {

void build(MainControls& c) {
    c.pict_7 = panel(c.Frame1, QStringLiteral("pict_7"), PanelRect{60, 4770, 1680, 2985});
    for (int i = 0; i < 5; ++i) {
        // Row i starts at 30 + 570 * i: row 4 at 2310, its content field from 2595 to 2850, inside
        // the panel's 2985 height.
        const int top = 30 + 570 * i;
        auto* name = new ColorEntryField(c.pict_7);
        name->setObjectName(indexed("U_macros", i));
        name->setFont1(Fonts::tahoma());
        place(name, PanelRect{30, top, 1185, 255});
        c.U_macros[i] = name;

        c.s_macros[i] = button(c.pict_7, indexed("s_macros", i), QStringLiteral("M1"),
                               PanelRect{1260, top, 315, 255});
        // The buttons are disabled here and nothing in this file enables them.
        c.s_macros[i]->setEnabled(false); // port 1 starts closed

        c.l_macros[i] = field(c.pict_7, indexed("l_macros", i), PanelRect{30, top + 285, 1560, 255},
                              Fonts::tahoma());
    }

    // The bar starts at shownTop, which matches the panel being visible; MacrosToggle reads this
    // Top back as its state.
    c.pct_mn_1 =
        panel(c.Frame1, QStringLiteral("pct_mn_1"),
              PanelRect{MacrosToggle::barLeft, MacrosToggle::shownTop, 555, 135}, port1Blue);
    c.pct_mn_1->setCursor(Qt::PointingHandCursor);
}

} // namespace MacrosPanelBuilder
