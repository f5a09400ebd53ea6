#pragma once

#include <QWidget>

#include <cmath>

// Window geometry is kept in twips (1/1440 inch), converted by the screen's
// logical DPI: 15 twips make one pixel at 96 dpi.
namespace Twips {

inline double dpi(const QWidget& w) {
    const double d = w.logicalDpiX();
    return d > 0 ? d : 96.0;
}

inline int toPixels(double twips, const QWidget& w) {
    return static_cast<int>(std::lround(twips * dpi(w) / 1440.0));
}

inline double fromPixels(int pixels, const QWidget& w) {
    return std::round(pixels * 1440.0 / dpi(w));
}

} // namespace Twips
