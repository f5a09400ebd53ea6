#pragma once

struct MainControls;
class MiniGraphPanel;
class VirtualBoardPanel;
class VirtualBoardRows;

// Puts the content widgets of the analysis tools into the places the window
// keeps for them. Each takes ownership of its widget.
namespace PanelContent {

// Into Pict_graf; its canvas becomes Picture13, whose width the layout sets.
void insertGraphPanel(MainControls& c, MiniGraphPanel* panel);
// Into Pict_tablo; its boards become pictur_tablo(0..4), moved by the layout.
void insertBoardPanel(MainControls& c, VirtualBoardPanel* panel);
// Into the board row Picture4(5), under "Виртуальные табло".
void insertBoardRows(MainControls& c, VirtualBoardRows* rows);

} // namespace PanelContent
