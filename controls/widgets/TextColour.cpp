/*
 * Sets one colour for window, button and edit text in every group of the widget's palette.
 */
#include "controls/widgets/TextColour.h"

#include <QPalette>
#include <QWidget>

namespace TextColour {

void set(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

} // namespace TextColour
