#pragma once

#include "analysis/GraphTrace.h"

#include <QWidget>

#include <array>

// The mini-graph canvas: a fixed grid and three traces, all painted in one pass
// from the trace models. Trace 0 is blue, 1 red, 2 the window-text colour.
class GraphCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int canvasHeight = 260;
    static constexpr int traceCount = 3;
    static constexpr int traceWidth = 2;

    explicit GraphCanvas(QWidget* parent = nullptr);

    // Adds one value to a trace (RealsX, RealsY, Reals) and repaints what changed.
    void drawValue(int trace, qint16 value);
    const GraphTrace& trace(int index) const { return traces_.at(index); }
    // Every trace back to its start, without segments.
    void resetTraces();

    // x of every vertical grid line: 10 at first, then the copies at 20..2000
    // once addVerticalGridCopies() has run.
    const QList<int>& verticalGridXs() const { return gridXs_; }
    void addVerticalGridCopies();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor traceColour(int trace) const;
    void paintGrid(QPainter& painter) const;

    std::array<GraphTrace, traceCount> traces_;
    QList<int> gridXs_{GraphTrace::startX};
};
