/*
 * Works out every panel rectangle for the main window in twips from the window size and which
 * panels are shown, on a copy of their current rectangles. compute picks a mode, places the top
 * areas for that mode, then runs the port-1 and port-2 placements, which read the rectangles set
 * before them. The order of calls therefore matters throughout. A placement with a negative size
 * is dropped, and later steps read the old rectangle instead.
 */
#include "layout/MainLayout.h"

namespace {

// One Move: left, top and width, and the height when given. Skipped as a whole
// when a size would be negative.
void place(PanelRect& r, int left, int top, int width, std::optional<int> height = {}) {
    if (width < 0 || (height && *height < 0))
        return;
    r.left = left;
    r.top = top;
    r.width = width;
    if (height)
        r.height = *height;
}

void setWidth(PanelRect& r, int width) {
    if (width >= 0)
        r.width = width;
}

void setHeight(PanelRect& r, int height) {
    if (height >= 0)
        r.height = height;
}

// Moves the right end of a line; a right end left of its start cannot be drawn.
void setRightEnd(PanelRect& line, int x2) {
    // The width is x2 - left, so an x2 left of the line's start is dropped by setWidth.
    setWidth(line, x2 - line.left);
}

void placeTopAreas(LayoutPanels& p, int port1Width, int areaHeight, int frameHeight, int W) {
    place(p.Picture1, 0, 0, port1Width, areaHeight);
    // The port-2 area starts 15 twips right of Picture1 and takes the width that remains less 260.
    // For W = 12000 with both terminals shown, it starts at 6015 with width 5740.
    place(p.Picture8, p.Picture1.width + 15, 0, W - p.Picture1.width - 260, areaHeight);
    place(p.Frame1, 30, 30, MainLayout::settingsColumnWidth, frameHeight);
}

void placePort1Area(LayoutPanels& p) {
    const int F = p.Frame1.width;
    // Picture1 and Frame1 must already be placed. Picture6 sits 1820 above Picture1's bottom.
    // Picture2 runs from 450 down to 30 below Picture6's top.
    place(p.Picture6, F + 15, p.Picture1.height - 1820, p.Picture1.width - F - 60);
    place(p.Picture3, F + 15, 30, p.Picture6.width);
    place(p.Picture2, F + 15, 450, p.Picture6.width, p.Picture6.top - 420);
    setWidth(p.Picture4[4], p.Picture6.width - 150);
    setWidth(p.txtTerminal, p.Picture2.width - 150);
    setHeight(p.txtTerminal, p.Picture2.height - 150);
    // These lefts are set without the negative check and follow Picture6's width.
    p.Command1.left = p.Picture6.width - 1060;
    p.ButSam7.left = p.Command1.left - 360;
    setWidth(p.Text2, p.Picture6.width - 1510);
    p.Check1.left = p.Picture6.width - 1120;
}

void placePort2Area(LayoutPanels& p) {
    place(p.Frame2, 30, 30, MainLayout::settingsColumnWidth, p.Picture8.height - 2700);
    place(p.Picture20, p.Frame2.width + 15, 30, p.Picture8.width - 1900);
    // The order is required: Picture16 keeps its own height and sits at the bottom, Picture7 sits
    // above it, and Picture11 fills what is left.
    place(p.Picture16, 30, p.Picture8.height - p.Picture16.height - 30, p.Picture8.width - 90);
    place(p.Picture7, 30, p.Picture16.top - p.Picture7.height + 15, p.Picture8.width - 90);
    place(p.Picture11, p.Frame2.width + 15, 450, p.Picture8.width - 1900, p.Picture7.top - 435);
    place(p.txtTerminal2, 60, 60, p.Picture11.width - 150, p.Picture11.height - 150);
    place(p.List1, 60, 60, p.Picture11.width - 150, p.Picture11.height - 90);
    p.ButSam6.left = p.Picture16.width - 1060;
    p.ButSam8.left = p.ButSam6.left - 360;
    setWidth(p.Text4, p.Picture16.width - 1510);
    p.Check2.left = p.Picture16.width - 1120;
    setRightEnd(p.Line100, p.Picture16.width - 135);
    setWidth(p.Picture4[2], p.Picture7.width - 150);
    setWidth(p.Picture4[1], p.Picture7.width - 150);
    setWidth(p.Picture4[5], p.Picture7.width - 3690);
    setWidth(p.Picture4[0], p.Picture16.width - 150);
}

} // namespace

namespace MainLayout {

LayoutMode chooseMode(const LayoutInput& in) {
    // The graph panel wins over the board panel, and both win over the terminal choice.
    if (in.graphPanelVisible)
        return LayoutMode::GraphPanel;
    if (in.boardPanelVisible)
        return LayoutMode::BoardPanel;
    return in.bothTerminals ? LayoutMode::BothTerminals : LayoutMode::Single;
}

int halfWidth(int W) {
    return W / 2;
}

int twoFifthsWidth(int W) {
    return (2 * W) / 5;
}

LayoutResult compute(const LayoutInput& in) {
    LayoutResult out;
    out.panels = in.current;
    out.mode = chooseMode(in);
    // A minimized window keeps every rectangle and leaves picture8Visible unset.
    if (in.minimized)
        return out;

    LayoutPanels& p = out.panels;
    const int W = in.W;
    const int H = in.H;
    switch (out.mode) {
    case LayoutMode::Single:
        place(p.Picture1, 0, 0, W - 250, H - 590);
        out.picture8Visible = false;
        place(p.Frame1, 30, 30, settingsColumnWidth, H - 665);
        break;
    case LayoutMode::BothTerminals:
        out.picture8Visible = true;
        placeTopAreas(p, halfWidth(W), H - 590, H - 665, W);
        break;
    case LayoutMode::GraphPanel:
    case LayoutMode::BoardPanel: {
        const bool graph = out.mode == LayoutMode::GraphPanel;
        PanelRect& P = graph ? p.Pict_graf : p.Pict_tablo;
        const int hP = P.height;
        // The bottom panel keeps its height hP, and the top areas shrink by it. For W = 12000, H =
        // 9000 and hP = 1500, P goes to top 6910 with width 11740, and Picture1 gets width 4800
        // and height 6910.
        place(P, 0, H - hP - 590, W - 260);
        setWidth(p.Picture13, W - 150);
        placeTopAreas(p, twoFifthsWidth(W), H - 590 - hP, H - 665 - hP, W);
        if (!graph) {
            // Five board cells are spaced boardPitch apart from Picture8's left, so the last
            // starts 9360 to its right.
            for (int k = 0; k < 5; ++k)
                p.pictur_tablo[k].left = p.Picture8.left + boardPitch * k;
        }
        break;
    }
    }
    // Runs for every mode and reads whatever the switch left, so port 1 comes after Picture1 and
    // Frame1 are set.
    placePort1Area(p);
    placePort2Area(p);
    return out;
}

} // namespace MainLayout
