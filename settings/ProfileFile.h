#pragma once

#include <QList>
#include <QString>

// config.ini access with the rules of Windows profile files: "[section]" headers,
// "key=value" lines, names matched without regard to letter case, Windows-1251
// text with CR LF line ends.

// The key's value: the text after the first "=" with blanks at both ends removed,
// one pair of matching quotes around the whole value removed, cut to
// ProfileFile::MaxValueLength characters. A key with nothing after "=" gives "";
// a missing file, section or key gives the default.
QString ReadSetting(const QString& filePath, const QString& section, const QString& key,
                    const QString& defaultValue);

// Stores the value (CR and LF become blanks). A missing file is created, a missing
// section appended at the end of the file, a missing key added after the last key
// of its section, an existing key's line replaced in place; every other byte of
// the file stays as it was. The file is replaced atomically, so an interrupted
// write leaves the old file. A failed write is ignored.
void WriteSetting(const QString& filePath, const QString& section, const QString& key,
                  const QString& value);

namespace ProfileFile {

inline constexpr int MaxValueLength = 854;

// WriteSetting that tells whether the file now holds the value.
bool write(const QString& filePath, const QString& section, const QString& key,
           const QString& value);

struct Entry {
    QString section;
    QString key;
    QString value;
};

// Several keys stored as WriteSetting stores each, in one replacement of the
// file (none when it holds every value already); whether it now holds them.
bool writeAll(const QString& filePath, const QList<Entry>& entries);

} // namespace ProfileFile
