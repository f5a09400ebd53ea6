/*
 * Runs the window's restore and save work around loading and closing. restAfterLoad sets both
 * ports' indicator pictures and the display flags, and places the macros bar. restoreSequence runs
 * the restore table from WindowAreas. saveAtClose runs the save table with a geometry step added.
 */
#include "app/SettingsRestore.h"

#include "app/MacrosToggle.h"
#include "app/WindowAreas.h"
#include "app/WindowContext.h"
#include "app/WindowGeometry.h"
#include "serial/window/ModemLinesView.h"
#include "settings/StoredValue.h"
#include "terminal/window/DisplayModeChoice.h"

#include <QLabel>
#include <QRadioButton>

namespace SettingsRestore {

void restAfterLoad(WindowContext& ctx, ModemLinesView& modemLines, DisplayModeChoice& displayMode) {
    MainControls& c = ctx.ui;
    // The off and idle pictures are copied from imgLed[0] and imgLed[2]. After ShowLines and
    // ShowLines2, Rx and Tx are set to idle and RTS and DTR to off, whatever those calls left.
    const QPixmap lineOff = c.imgLed[0]->pixmap();
    const QPixmap idle = c.imgLed[2]->pixmap();

    modemLines.ShowLines();
    c.imgRx->setPixmap(idle);
    c.imgTx->setPixmap(idle);
    c.imgRTS->setPixmap(lineOff);
    c.imgDTR->setPixmap(lineOff);

    modemLines.ShowLines2();
    c.imgRx2->setPixmap(idle);
    c.imgTx2->setPixmap(idle);
    c.imgRTS2->setPixmap(lineOff);
    c.imgDTR2->setPixmap(lineOff);

    displayMode.showViewsOfOptions();

    const auto barTop = StoredValue::wholeNumber(ctx.settings.read(Keys::PictMacrosBar));
    // Without a stored whole number, the bar goes to shownTop.
    MacrosToggle::placeBar(c, barTop.value_or(MacrosToggle::shownTop));
}

void restoreSequence(WindowAreas& areas) {
    areas.restoreTable().run();
}

void saveAtClose(WindowContext& ctx, WindowAreas& areas, const TwipsRect& outer) {
    SaveTable table = areas.saveTable();
    // The lambda holds ctx and outer by reference, which is valid because run is called before
    // this function returns.
    table.add(SaveStep::Geometry, [&] { WindowGeometry::save(ctx.settings, outer); });
    table.run();
}

} // namespace SettingsRestore
