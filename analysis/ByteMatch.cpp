#include "analysis/ByteMatch.h"

int countByteMatches(const QString& text1, const QString& pattern) {
    if (pattern.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype from = text1.indexOf(pattern); from >= 0;
         from = text1.indexOf(pattern, from + 1))
        ++count;
    return count;
}
