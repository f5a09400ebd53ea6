/*
 * Parses stored text and keeps only values a control can take, falling back to the key's default.
 */
#include "settings/StoredValue.h"

namespace StoredValue {

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Example: count 3, stored "5", default "1" gives 1; a default that is itself out of range gives
// 0, so an empty list (count 0) always yields 0.
int index(const SettingsFile& settings, const SettingKey& key, int count) {
    const auto stored = wholeNumber(settings.read(key));
    if (stored && *stored >= 0 && *stored < count)
        return *stored;
    const int fallback = wholeNumber(QString::fromLatin1(key.defaultValue)).value_or(0);
    return fallback >= 0 && fallback < count ? fallback : 0;
}

bool check(const SettingsFile& settings, const SettingKey& key) {
    const auto stored = wholeNumber(settings.read(key));
    if (stored && (*stored == 0 || *stored == 1))
        return *stored == 1;
    return QString::fromLatin1(key.defaultValue) == QLatin1String("1");
}

} // namespace StoredValue
