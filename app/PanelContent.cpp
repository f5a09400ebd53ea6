/*
 * Places each analysis tool's widget into its frame or scroll area in the window's control record,
 * then copies the widget's drawing surfaces into that record so that other code reaches them
 * through the record.
 */
#include "app/PanelContent.h"

#include "analysis/widgets/GraphCanvas.h"
#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "app/MainControls.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The content fills its panel as the layout resizes it.
void fill(QFrame* place, QWidget* content) {
    // Zero margins let the single child cover the whole frame, so its size follows the frame.
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

} // namespace

namespace PanelContent {

void insertGraphPanel(MainControls& c, MiniGraphPanel* panel) {
    fill(c.Pict_graf, panel);
    c.Picture13 = panel->Picture13;
}

void insertBoardPanel(MainControls& c, VirtualBoardPanel* panel) {
    fill(c.Pict_tablo, panel);
    // Copies as many boards as the record holds, so the panel must have at least that many.
    for (int k = 0; k < int(c.pictur_tablo.size()); ++k)
        c.pictur_tablo[k] = panel->pictur_tablo[k];
}

void insertBoardRows(MainControls& c, VirtualBoardRows* rows) {
    c.boardRowsPlace->setWidget(rows);
}

} // namespace PanelContent
