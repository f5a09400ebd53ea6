#pragma once

#include <QStringList>

// First item whose leading characters equal prefix, ignoring case; -1 if none.
int findItemByPrefix(const QStringList& items, const QString& prefix);

// The plain list's own rule for one typed character: the next item after
// current that starts with it, wrapping round; -1 if none.
int findItemByFirstLetter(const QStringList& items, int current, QChar typed);
