#include "app/MacrosToggle.h"

#include "app/MainControls.h"
#include "app/TwipsGeometry.h"

#include <QFrame>

namespace MacrosToggle {

void placeBar(MainControls& c, int top) {
    QFrame* bar = c.pct_mn_1;
    PanelRect place = TwipsGeometry::get(*bar);
    place.left = barLeft;
    place.top = top;
    TwipsGeometry::set(*bar, place);
    c.pict_7->setVisible(top == shownTop);
    bar->raise();
}

int barTop(const MainControls& c) {
    return TwipsGeometry::get(*c.pct_mn_1).top;
}

int toggle(MainControls& c) {
    const int top = nextTop(barTop(c));
    placeBar(c, top);
    return top;
}

} // namespace MacrosToggle
