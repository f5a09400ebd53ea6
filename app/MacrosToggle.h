#pragma once

struct MainControls;
struct WindowContext;

// The small bar pct_mn_1 that shows and hides the macros panel. Its Top is
// the state: shownTop while the panel is shown, hiddenTop while it is hidden;
// the caller stores the value (section pict, key pct_mn_1).
namespace MacrosToggle {

inline constexpr int barLeft = 600;
inline constexpr int shownTop = 7740;
inline constexpr int hiddenTop = 4785;

// The bar's Top after a click on a bar at currentTop.
constexpr int nextTop(int currentTop) {
    return currentTop != shownTop ? shownTop : hiddenTop;
}

// Puts the bar at top (twips) in its column; the panel is shown exactly when
// top is shownTop. Used by the click and to restore the stored position.
void placeBar(MainControls& c, int top);

// The bar's Top in twips as placed, read back through the pixel grid.
int barTop(const MainControls& c);

// The click: moves the bar, shows or hides the panel and returns the new Top.
int toggle(MainControls& c);

// Makes a mouse click on the bar run the toggle, store the new Top and lay the
// window out again.
void handleClicks(WindowContext& ctx);

} // namespace MacrosToggle
