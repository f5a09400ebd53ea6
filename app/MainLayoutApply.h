#pragma once

#include "layout/MainLayout.h"

struct MainControls;
class QWidget;

// The layout procedure on the real window: reads where everything is, works
// out the new places in twips and moves what changed. W and H are the
// window's outer size, frame and caption included.
namespace MainLayoutApply {

LayoutInput readInput(const QWidget& window, const MainControls& c);
void apply(const LayoutResult& result, const LayoutPanels& before, MainControls& c);

// Runs the whole procedure; does nothing while the window is minimized.
void run(const QWidget& window, MainControls& c);

} // namespace MainLayoutApply
