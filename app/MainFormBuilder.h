#pragma once

#include "app/MainControls.h"

#include <memory>

class QWidget;

// Creates every control of the main window as a child of form, named, placed,
// coloured and in the window's initial state: both ports closed, no option of
// any group chosen, macros buttons disabled, notices, badge, list view and
// bottom panels hidden, port-2 area hidden and "2 терминал" cleared. The
// controls belong to form; the returned record only points at them.
std::unique_ptr<MainControls> buildMainControls(QWidget* form);
