#pragma once

#include "settings/SettingKeys.h"

#include <QString>

// config.ini at one path, read and written by key, so that callers never repeat
// a section name or a default.
class SettingsFile {
public:
    explicit SettingsFile(QString configPath);
    QString read(const SettingKey& key) const;
    void write(const SettingKey& key, const QString& value) const;
    QString path() const { return path_; }

private:
    QString path_;
};
