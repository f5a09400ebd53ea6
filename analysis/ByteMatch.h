#pragma once

#include <QString>

// Occurrences of the pattern in the packet text, tried at every character
// position, so occurrences may overlap and may span a byte boundary (the blanks
// take part like any other character). Case-sensitive; an empty pattern or a
// text shorter than the pattern gives 0.
int countByteMatches(const QString& text1, const QString& pattern);
