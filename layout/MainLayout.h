#pragma once

#include <array>
#include <optional>

// The window's panel arrangement worked out in twips, apart from any widget so
// that the arithmetic can be checked on its own.

// A placed rectangle in twips, relative to the panel that holds it.
struct PanelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PanelRect&, const PanelRect&) = default;
};

enum class LayoutMode { Single, BothTerminals, GraphPanel, BoardPanel };

// Everything the layout moves, by control name. Line100 is a horizontal line:
// its rectangle runs from X1 (left) to X2 (left + width).
struct LayoutPanels {
    PanelRect Picture1, Picture8, Frame1, Pict_graf, Pict_tablo, Picture13;
    std::array<PanelRect, 5> pictur_tablo{};

    PanelRect Picture6, Picture3, Picture2, txtTerminal;
    PanelRect Command1, ButSam7, Text2, Check1;

    PanelRect Frame2, Picture20, Picture16, Picture7, Picture11, txtTerminal2, List1;
    PanelRect ButSam6, ButSam8, Text4, Check2, Line100;

    std::array<PanelRect, 6> Picture4{};

    friend bool operator==(const LayoutPanels&, const LayoutPanels&) = default;
};

struct LayoutInput {
    int W = 0; // outer width of the window, twips
    int H = 0; // outer height of the window, twips
    bool minimized = false;
    bool graphPanelVisible = false; // Pict_graf
    bool boardPanelVisible = false; // Pict_tablo
    bool bothTerminals = false;     // "2 терминал" ticked
    LayoutPanels current;           // where everything is now
};

struct LayoutResult {
    LayoutMode mode = LayoutMode::Single;
    LayoutPanels panels;
    // Set when the mode shows or hides the port-2 area; the bottom-panel modes
    // leave it as it is.
    std::optional<bool> picture8Visible;
};

namespace MainLayout {

inline constexpr int settingsColumnWidth = 1830;
inline constexpr int boardPitch = 2340;

LayoutMode chooseMode(const LayoutInput& in);

// Whole-number part of W / 2 and W / 2.5. The quotient is cut to its whole
// part the way the layout always behaved on Russian-language systems, where
// the decimal comma ended the number; the result no longer depends on the
// user's number format.
int halfWidth(int W);
int twoFifthsWidth(int W);

// Runs the whole layout. A placement whose width or height would come out
// below zero is skipped on its own: that item keeps its rectangle and the
// following placements read it as it is.
LayoutResult compute(const LayoutInput& in);

} // namespace MainLayout
