/*
 * Maps each typed key onto the profile functions: the key's Latin-1 section, name and default
 * become QStrings and go with the one stored path to ReadSetting or WriteSetting.
 */
#include "settings/SettingsFile.h"

#include "settings/ProfileFile.h"

#include <utility>

SettingsFile::SettingsFile(QString configPath) : path_(std::move(configPath)) {}

QString SettingsFile::read(const SettingKey& key) const {
    return ReadSetting(path_, QString::fromLatin1(key.section), QString::fromLatin1(key.key),
                       QString::fromLatin1(key.defaultValue));
}

void SettingsFile::write(const SettingKey& key, const QString& value) const {
    WriteSetting(path_, QString::fromLatin1(key.section), QString::fromLatin1(key.key), value);
}
