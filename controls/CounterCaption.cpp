#include "controls/CounterCaption.h"

QString raisedCounterCaption(const QString& caption) {
    const QString trimmed = caption.trimmed();
    // At most 18 digits, so that the number and its successor fit in 64 bits.
    qsizetype end = 0;
    while (end < trimmed.size() && end < 18 && trimmed.at(end) >= u'0' && trimmed.at(end) <= u'9')
        ++end;
    const qint64 value = end > 0 ? trimmed.left(end).toLongLong() : 0;
    return QString::number(value + 1);
}
