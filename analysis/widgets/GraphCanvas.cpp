/*
 * Paints the mini-graph grid and three traces kept as GraphTrace models. drawValue feeds a value
 * to one model and invalidates just the new segment's box, or the whole widget when the trace
 * restarted its sweep; paintEvent then redraws grid and traces clipped to the damaged region.
 */
#include "analysis/widgets/GraphCanvas.h"

#include "controls/widgets/Background.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

struct GridRow {
    int y;
    QRgb colour;
    int endX;
    Qt::PenStyle style;
};

constexpr QRgb grey = qRgb(128, 128, 128);
constexpr QRgb lightBlue = qRgb(192, 192, 255);
constexpr QRgb zeroRed = qRgb(255, 0, 0);
constexpr QRgb lightGrey = qRgb(192, 192, 192);

constexpr int gridStartX = 12;
constexpr int verticalTop = 8;
constexpr int verticalBottom = 256;
constexpr int lastGridX = 2000;

// Rows sit 20 pixels apart around the red zero row at 128, which matches GraphTrace::zeroY; the
// rows below it stop at 1300, where a full sweep of 129 segments ends (10 + 129 × 10).
constexpr GridRow gridRows[] = {
    {8, grey, 2000, Qt::DotLine},        {48, grey, 2000, Qt::DotLine},
    {88, grey, 2000, Qt::DotLine},       {28, lightBlue, 2000, Qt::DotLine},
    {68, lightBlue, 2000, Qt::DotLine},  {108, lightBlue, 2000, Qt::DotLine},
    {148, lightBlue, 1300, Qt::DotLine}, {188, lightBlue, 1300, Qt::DotLine},
    {228, lightBlue, 1300, Qt::DotLine}, {168, grey, 1300, Qt::DotLine},
    {208, grey, 1300, Qt::DotLine},      {248, grey, 1300, Qt::DotLine},
    {128, zeroRed, 2000, Qt::SolidLine},
};

} // namespace

GraphCanvas::GraphCanvas(QWidget* parent) : QWidget(parent) {
    setFixedHeight(canvasHeight);
    Background::fillPanel(this, Qt::white);
}

QSize GraphCanvas::sizeHint() const {
    return {lastGridX + GraphTrace::stepX, canvasHeight};
}

void GraphCanvas::addVerticalGridCopies() {
    // The list is reassigned, so repeated calls give the same result: 10 followed by 20..2000, 200
    // lines in all.
    gridXs_ = {GraphTrace::startX};
    for (int x = GraphTrace::startX + 10; x <= lastGridX; x += 10)
        gridXs_.append(x);
    update();
}

void GraphCanvas::resetTraces() {
    for (GraphTrace& t : traces_)
        t.clear();
    update();
}

void GraphCanvas::drawValue(int trace, qint16 value) {
    GraphTrace& t = traces_.at(trace);
    // The margin covers the 2-pixel pen and its round caps, which reach past the segment's end
    // points.
    const int margin = traceWidth + 1;
    if (t.addValue(value)) {
        update();
        return;
    }
    const GraphSegment& s = t.segments().constLast();
    update(QRect(QPoint(s.x1, qMin(s.y1, s.y2)), QPoint(s.x2, qMax(s.y1, s.y2)))
               .adjusted(-margin, -margin, margin, margin));
}

QColor GraphCanvas::traceColour(int trace) const {
    switch (trace) {
    case 0:
        return QColor(0, 0, 255);
    case 1:
        return QColor(255, 0, 0);
    default:
        return palette().color(QPalette::WindowText);
    }
}

void GraphCanvas::paintGrid(QPainter& painter) const {
    for (const GridRow& row : gridRows) {
        painter.setPen(QPen(QColor(row.colour), 1, row.style));
        painter.drawLine(gridStartX, row.y, row.endX, row.y);
    }
    painter.setPen(QPen(QColor(lightGrey), 1, Qt::DotLine));
    for (const int x : gridXs_)
        painter.drawLine(x, verticalTop, x, verticalBottom);
}

void GraphCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Clipping keeps a partial update from drawValue from repainting pixels outside the new
    // segment's box.
    painter.setClipRegion(event->region());
    paintGrid(painter);
    for (int i = 0; i < traceCount; ++i) {
        painter.setPen(QPen(traceColour(i), traceWidth, Qt::SolidLine, Qt::RoundCap));
        for (const GraphSegment& s : traces_.at(i).segments())
            painter.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
}
