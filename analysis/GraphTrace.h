#pragma once

#include <QList>
#include <QString>

#include <optional>

// One drawn piece of a mini-graph trace, in canvas pixels.
struct GraphSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const GraphSegment&, const GraphSegment&) = default;
};

// Height on the canvas of a value: the nearest integer to 128 - 0.15 * v, a half
// going to the even neighbour. Worked out in integers so that halves are exact.
int graphHeight(int value);

// The value a mini-graph plots for its field's hex byte text: 0 for the empty
// text, nothing when the text does not convert to a 16-bit signed number.
std::optional<qint16> graphValueOf(const QString& fieldText);

// The state and segments of one mini-graph trace. Each value adds one segment,
// 10 pixels to the right of the previous one; a sweep holds at most 129
// segments, and the next value clears it and starts again at the left.
class GraphTrace {
public:
    static constexpr int maxSegments = 129;
    static constexpr qint16 startX = 10;
    static constexpr qint16 stepX = 10;
    static constexpr qint16 zeroY = 128;

    // Adds the segment for value v; returns true when the trace was cleared first.
    bool addValue(qint16 v);
    void clear();

    const QList<GraphSegment>& segments() const { return Lins; }

    quint8 SegmentCount = 0;
    qint16 X1 = startX;
    qint16 X2 = startX + stepX;
    qint16 Y1 = zeroY;
    qint16 Y2 = zeroY;

private:
    QList<GraphSegment> Lins;
};
