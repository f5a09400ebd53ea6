#include "analysis/window/BottomPanelSwitches.h"

#include "app/BuilderKit.h"
#include "app/MainLayoutApply.h"
#include "app/WindowContext.h"
#include "controls/widgets/Background.h"
#include "serial/window/Sleep.h"

#include <QCheckBox>
#include <QFrame>

namespace {
const QColor boardsOnColour(192, 255, 192);
} // namespace

BottomPanelSwitches::BottomPanelSwitches(WindowContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx) {
    connect(ctx_.ui.Check16, &QCheckBox::toggled, this, &BottomPanelSwitches::Check16_Click);
    connect(ctx_.ui.Check12, &QCheckBox::toggled, this, &BottomPanelSwitches::Check12_Click);
}

void BottomPanelSwitches::Check16_Click() {
    MainControls& c = ctx_.ui;
    // Lets a packet end that is due run before the panel changes.
    Sleep(1);
    const bool on = c.Check16->isChecked();
    if (on && c.Check12->isChecked())
        c.Check12->setChecked(false);
    c.Pict_tablo->setVisible(on);
    const QColor colour = on ? boardsOnColour : QColor(Qt::white);
    Background::fill(c.Picture4[5], colour);
    Background::fill(c.Check16, colour);
    MainLayoutApply::run(ctx_.form, c);
}

void BottomPanelSwitches::Check12_Click() {
    MainControls& c = ctx_.ui;
    Sleep(1);
    const bool on = c.Check12->isChecked();
    if (on && c.Check16->isChecked())
        c.Check16->setChecked(false);
    c.Pict_graf->setVisible(on);
    MainLayoutApply::run(ctx_.form, c);
}
