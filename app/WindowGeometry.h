#pragma once

#include <QRect>

class QWidget;
#include "settings/SettingsFile.h"

// The window's outer rectangle in twips, as stored in section FORM.
struct TwipsRect {
    double left = 3000;
    double top = 3000;
    double width = 13395;
    double height = 8100;
};

namespace WindowGeometry {

// Reads FORM/Height, Width, Top, Left with their defaults. A value that is not
// a number falls back to its key's default.
TwipsRect load(const SettingsFile& settings);

// Writes the window's current outer geometry in twips.
void save(const SettingsFile& settings, const QWidget& window);

// Outer rectangle in pixels for the given twips rectangle on the window's screen.
QRect toPixels(const TwipsRect& rect, const QWidget& window);

} // namespace WindowGeometry
