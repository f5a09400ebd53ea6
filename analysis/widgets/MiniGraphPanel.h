#pragma once

#include <QWidget>

#include <array>

class GraphCanvas;
class QLabel;

// The bottom panel of the mini graphs: the axis strip on the left and the canvas
// to its right. The panel is lower than the canvas, so only its top down to just
// below the zero line shows. Hidden at start; the window places it and sets the
// canvas width.
class MiniGraphPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelHeight = 137; // 2055 twips
    static constexpr int axisWidth = 33;    // 495 twips

    explicit MiniGraphPanel(QWidget* parent = nullptr);

    // Adds a value to trace 0..2 of the canvas.
    void drawValue(int graph, qint16 value);
    void setCanvasWidth(int pixels);

    QWidget* Picture12;            // axis strip
    std::array<QLabel*, 7> Label1; // "300" .. "-300"
    GraphCanvas* Picture13;        // canvas
};
