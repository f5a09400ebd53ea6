#pragma once

struct MainControls;
class QWidget;

// Builds the port-2 tools panel Picture7: the mini-graph row, the board row
// (its five settings rows are put in by insertBoardRows), the automatic-reply
// row and the byte-match sound row.
namespace ToolsPanelBuilder {

void build(QWidget* Picture8, MainControls& c);

} // namespace ToolsPanelBuilder
