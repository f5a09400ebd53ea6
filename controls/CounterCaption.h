#pragma once

#include <QString>

// Counter labels hold a decimal number as their caption. Returns the caption
// read as a number (leading digits only, 0 when there are none) plus one.
QString raisedCounterCaption(const QString& caption);
