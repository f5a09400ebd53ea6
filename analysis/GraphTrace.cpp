/*
 * Maps packet field values to canvas heights and keeps one trace's segment list, where each new
 * segment starts where the previous one ended.
 */
#include "analysis/GraphTrace.h"

#include "codecs/HexCodec.h"

#include <limits>

int graphHeight(int value) {
    // 128 - 0.15 v = (12800 - 15 v) / 100, rounded half to even.
    const int numerator = 12800 - 15 * value;
    int quotient = numerator / 100;
    int remainder = numerator % 100;
    // C++ division truncates toward zero, so a negative numerator is moved to floor form: v = 870
    // gives -250, first -2 remainder -50, then -3 remainder 50.
    if (remainder < 0) {
        quotient -= 1;
        remainder += 100;
    }
    // Halves go to the even neighbour: v = 10 gives 12650, quotient 126 remainder 50, kept at 126;
    // for v = 870, -3 is odd and becomes -2.
    if (remainder > 50 || (remainder == 50 && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

std::optional<qint16> graphValueOf(const QString& fieldText) {
    const std::optional<QString> decimal = HexToDec(fieldText);
    if (!decimal)
        return std::nullopt;
    bool ok = false;
    const qulonglong value = decimal->toULongLong(&ok);
    if (!ok || value > static_cast<qulonglong>(std::numeric_limits<qint16>::max()))
        return std::nullopt;
    return static_cast<qint16>(value);
}

bool GraphTrace::addValue(qint16 v) {
    // The check comes before the new segment, so after 129 segments the 130th value clears the
    // trace and starts again from the zero line at x = 10.
    const bool cleared = SegmentCount >= maxSegments;
    if (cleared)
        clear();
    Y2 = static_cast<qint16>(graphHeight(v));
    Lins.append(GraphSegment{X1, Y1, X2, Y2});
    X1 = X2;
    X2 = static_cast<qint16>(X2 + stepX);
    Y1 = Y2;
    ++SegmentCount;
    return cleared;
}

void GraphTrace::clear() {
    Lins.clear();
    SegmentCount = 0;
    X1 = startX;
    X2 = startX + stepX;
    Y1 = zeroY;
    Y2 = zeroY;
}
