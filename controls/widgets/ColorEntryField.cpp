/*
 * Frameless entry field whose text colour follows the window's activation state.
 */
#include "controls/widgets/ColorEntryField.h"

#include <QLineEdit>

const QColor ColorEntryField::InactiveText(192, 192, 192);

namespace {
constexpr int TextTop = 2;
}

ColorEntryField::ColorEntryField(QWidget* parent) : EntryBase(TextTop, parent) {}

QColor ColorEntryField::ForeColor() const {
    // Reads the colour back from the inner line edit's active Text role; the class keeps no colour
    // field of its own.
    return lineEdit()->palette().color(QPalette::Active, QPalette::Text);
}

void ColorEntryField::setForeColor(const QColor& colour) {
    setTextColour(colour);
}

// Activation colours replace whatever ForeColor the window gave.
void ColorEntryField::windowActivated() {
    setTextColour(Qt::black);
}

void ColorEntryField::windowDeactivated() {
    // Light grey (192, 192, 192) while the window is inactive.
    setTextColour(InactiveText);
}
