#pragma once

class QColor;
class QWidget;

// Filled backgrounds of the window's panels and controls.
namespace Background {

// The widget's own area only; buttons inside keep their usual colour.
void fillPanel(QWidget* widget, const QColor& colour);

// The widget's area and its button face, so that check boxes, options and the
// strips holding them show one colour.
void fill(QWidget* widget, const QColor& colour);

} // namespace Background
