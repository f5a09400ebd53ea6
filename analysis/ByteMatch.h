#pragma once

#include <QByteArray>
#include <QString>

// Occurrences of the pattern in the packet's text (its hex byte text without the
// trailing blank), tried at every character position, so occurrences may
// overlap and may span a byte boundary (the blanks take part like any other
// character). Case-sensitive; an empty pattern or a text shorter than the
// pattern gives 0.
int countByteMatches(const QByteArray& packet, const QString& pattern);
