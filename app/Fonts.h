#pragma once

#include <QFont>

// The window's fonts by the family names its design uses. Families missing on
// the system are mapped once to close metric-compatible ones.
namespace Fonts {

// Safe to call more than once.
void installSubstitutions();

QFont tahoma(double points = 8.25, bool bold = false);
QFont arial(double points = 9);
QFont courierNew(double points = 8);

} // namespace Fonts
