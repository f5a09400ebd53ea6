/*
 * Both functions turn on background filling and set the window colour on a copy of the widget's
 * palette; fill also sets the button role, while fillPanel leaves it as it was.
 */
#include "controls/widgets/Background.h"

#include <QPalette>
#include <QWidget>

namespace {

void fillRoles(QWidget* widget, const QColor& colour, bool buttonFace) {
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    if (buttonFace)
        pal.setColor(QPalette::Button, colour);
    widget->setPalette(pal);
}

} // namespace

namespace Background {

void fillPanel(QWidget* widget, const QColor& colour) {
    fillRoles(widget, colour, false);
}

void fill(QWidget* widget, const QColor& colour) {
    fillRoles(widget, colour, true);
}

} // namespace Background
