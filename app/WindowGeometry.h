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

// Writes FORM/Height, Width, Top, Left.
void save(const SettingsFile& settings, const TwipsRect& rect);

// The window's outer rectangle in twips. Where its pixels are still those that
// shown gave, the stored twips are kept as they were, so that a start and a
// close leave them exactly. Without a known position (Wayland) the stored one
// stays.
TwipsRect current(const QWidget& window, const TwipsRect& shown, bool positionKnown);

// Outer rectangle in pixels for the given twips rectangle on the window's screen.
QRect toPixels(const TwipsRect& rect, const QWidget& window);

} // namespace WindowGeometry
