/*
 * Drives the two bottom-panel boxes. Each handler first clears the other box when its own is
 * ticked, then shows or hides its own panel, then calls the layout callback. Clearing the other
 * box fires that box's toggled signal, so its handler runs nested and hides its panel before the
 * outer handler goes on, and only one panel stays shown.
 */
#include "analysis/window/BottomPanelSwitches.h"

#include "controls/widgets/Background.h"
#include "serial/window/Sleep.h"

#include <QCheckBox>
#include <QFrame>

namespace {
// Fill of the board row and of Check16 while the boards are shown; both go back to white when they
// are hidden.
const QColor boardsOnColour(192, 255, 192);
} // namespace

BottomPanelSwitches::BottomPanelSwitches(const Controls& controls,
                                         std::function<void()> layOutAgain, QObject* parent)
    : QObject(parent), c_(controls), layOutAgain_(std::move(layOutAgain)) {
    connect(c_.Check16, &QCheckBox::toggled, this, &BottomPanelSwitches::Check16_Click);
    connect(c_.Check12, &QCheckBox::toggled, this, &BottomPanelSwitches::Check12_Click);
}

void BottomPanelSwitches::Check16_Click() {
    // Lets a packet end that is due run before the panel changes.
    Sleep(1);
    const bool on = c_.Check16->isChecked();
    if (on && c_.Check12->isChecked())
        c_.Check12->setChecked(false);
    c_.Pict_tablo->setVisible(on);
    const QColor colour = on ? boardsOnColour : QColor(Qt::white);
    Background::fill(c_.boardRow, colour);
    Background::fill(c_.Check16, colour);
    layOutAgain_();
}

void BottomPanelSwitches::Check12_Click() {
    Sleep(1);
    const bool on = c_.Check12->isChecked();
    if (on && c_.Check16->isChecked())
        c_.Check16->setChecked(false);
    c_.Pict_graf->setVisible(on);
    layOutAgain_();
}
