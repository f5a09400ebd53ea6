/*
 * Provides two case-insensitive lookups over item text: by whole prefix from the top, or by a
 * single letter cycling on from the current item.
 */
#include "controls/widgets/ItemSearch.h"

int findItemByPrefix(const QStringList& items, const QString& prefix) {
    if (prefix.isEmpty())
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

int findItemByFirstLetter(const QStringList& items, int current, QChar typed) {
    const int count = int(items.size());
    const QString letter(typed);
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the index non-negative when current is -1. With 3 items and current
        // 1, the order is 2, 0, 1. An empty list never enters the loop.
        const int i = (current + step + count) % count;
        if (items.at(i).startsWith(letter, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
