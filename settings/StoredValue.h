#pragma once

#include "settings/SettingsFile.h"

#include <optional>

// Reading stored values for the controls. A value that is not a whole number,
// or that lies outside what the control offers, falls back to the key's
// default, so a hand-edited or damaged file never leaves a control in a state
// the window cannot show.
namespace StoredValue {

// The stored index when it lies in 0..count-1, else the default's.
int index(const SettingsFile& settings, const SettingKey& key, int count);

// "1" ticks, "0" clears; anything else gives the default.
bool check(const SettingsFile& settings, const SettingKey& key);

// A whole number, or nullopt.
std::optional<int> wholeNumber(const QString& text);

} // namespace StoredValue
