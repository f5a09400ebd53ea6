#pragma once

#include "layout/MainLayout.h"

class QWidget;

// A control's place in twips. The twips values are kept with the control, as
// the window's toolkit keeps them, so that reading a place back gives what
// was set and not a value rounded through the pixel grid.
namespace TwipsGeometry {

void set(QWidget& widget, const PanelRect& twips);
// The kept twips place while the control still stands where it was put,
// otherwise its pixel place converted.
PanelRect get(const QWidget& widget);

} // namespace TwipsGeometry
