/*
 * Builds the whole window in a fixed order: fonts and style first so every control takes them,
 * then the indicator pictures, the port-1 and port-2 areas and the bottom panels. The idle
 * indicator images and button colours come last because they read and change controls that must
 * already exist.
 */
#include "app/MainFormBuilder.h"

#include "app/BuilderKit.h"
#include "app/ButtonLooks.h"
#include "app/Fonts.h"
#include "app/MacrosPanelBuilder.h"
#include "app/SendPanelBuilder.h"
#include "app/SettingsColumnBuilder.h"
#include "app/StatusRowBuilder.h"
#include "app/TerminalAreaBuilder.h"
#include "app/ToolsPanelBuilder.h"
#include "app/WindowStyle.h"
#include "controls/widgets/Background.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

using namespace BuilderKit;

namespace {

// imgLed(0) line off, (1) line on, (2) Rx/Tx idle, (3) Rx/Tx active.
const std::array<QColor, 4> ledColours{QColor(128, 0, 0), QColor(255, 0, 0), QColor(0, 128, 0),
                                       QColor(0, 255, 0)};

// Four hidden 12x12 labels filled with plain colours serve only as pixmap sources for the line and
// Rx/Tx indicators.
void buildLedPictures(QWidget* form, MainControls& c) {
    for (int i = 0; i < 4; ++i) {
        QPixmap picture(12, 12);
        picture.fill(ledColours[i]);
        auto* led = new QLabel(form);
        led->setObjectName(indexed("imgLed", i));
        led->setPixmap(picture);
        led->hide();
        c.imgLed[i] = led;
    }
}

void showIdleIndicators(MainControls& c) {
    // Reads the pixmaps back from the hidden sources, so buildLedPictures must have run, and every
    // indicator label listed below must already be built.
    const QPixmap off = c.imgLed[0]->pixmap();
    const QPixmap idle = c.imgLed[2]->pixmap();
    for (QLabel* line : {c.imgCD, c.imgCTS, c.imgDSR, c.imgRTS, c.imgDTR, c.imgCD2, c.imgCTS2,
                         c.imgDSR2, c.imgRTS2, c.imgDTR2})
        line->setPixmap(off);
    for (QLabel* rxTx : {c.imgRx, c.imgTx, c.imgRx2, c.imgTx2})
        rxTx->setPixmap(idle);
}

void buildPort1Area(QWidget* form, MainControls& c) {
    c.Picture1 = panel(form, QStringLiteral("Picture1"), PanelRect{0, 0, 13145, 7510}, port1Blue);
    SettingsColumnBuilder::buildPort1(c.Picture1, c);
    // The macros panel is parented to c.Frame1, which must already be set when this runs.
    MacrosPanelBuilder::build(c);
    StatusRowBuilder::buildPort1(c.Picture1, c);
    TerminalAreaBuilder::buildPort1(c.Picture1, c);
    SendPanelBuilder::buildPort1(c.Picture1, c);
}

void buildPort2Area(QWidget* form, MainControls& c) {
    // Picture8 starts at 6712 twips, inside Picture1's 13145 width; both are 7510 high.
    c.Picture8 = panel(form, QStringLiteral("Picture8"), PanelRect{6712, 0, 6438, 7510}, port2Teal);
    SettingsColumnBuilder::buildPort2(c.Picture8, c);
    StatusRowBuilder::buildPort2(c.Picture8, c);
    TerminalAreaBuilder::buildPort2(c.Picture8, c);
    ToolsPanelBuilder::build(c.Picture8, c);
    SendPanelBuilder::buildPort2(c.Picture8, c);
    c.Picture8->hide(); // "2 терминал" starts cleared
}

void buildBottomPanels(QWidget* form, MainControls& c) {
    // Both bottom panels end at the same bottom edge: 5455 + 2055 and 6085 + 1425 are both 7510,
    // the height of the port areas.
    c.Pict_graf = panel(form, QStringLiteral("Pict_graf"), PanelRect{0, 5455, 13135, 2055});
    c.Pict_graf->hide();
    c.Pict_tablo = panel(form, QStringLiteral("Pict_tablo"), PanelRect{0, 6085, 13135, 1425});
    c.Pict_tablo->hide();
}

} // namespace

std::unique_ptr<MainControls> buildMainControls(QWidget* form) {
    Fonts::installSubstitutions();
    WindowStyle::install();
    form->setFont(Fonts::tahoma());
    Background::fill(form, Qt::white);

    auto c = std::make_unique<MainControls>();
    buildLedPictures(form, *c);
    buildPort1Area(form, *c);
    buildPort2Area(form, *c);
    buildBottomPanels(form, *c);
    showIdleIndicators(*c);
    ButtonLooks::apply(*c);
    return c;
}
