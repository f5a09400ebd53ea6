#pragma once

class QColor;
class QWidget;

// The colour of a control's text, whatever kind of control shows it.
namespace TextColour {

void set(QWidget* widget, const QColor& colour);

} // namespace TextColour
