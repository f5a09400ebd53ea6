#pragma once

struct MainControls;

// Builds the macros panel pict_7 in the port-1 settings column and its toggle
// bar pct_mn_1: five rows of name field, "M1" button and content field.
namespace MacrosPanelBuilder {

void build(MainControls& c);

} // namespace MacrosPanelBuilder
