#pragma once

#include <QString>

#include <optional>

// What the crash writer stores: generation after generation, every key in
// turn, so that the file left by a killed writer tells exactly which writes
// completed. Sections are shared by several keys, and value lengths change
// from one generation to the next, so that a torn file could not pass as whole.
namespace CrashValues {

inline constexpr int KeyCount = 7;

inline QString section(int key) {
    return QStringLiteral("Crash") + QString::number(key % 3);
}

inline QString key(int key) {
    return QStringLiteral("Key") + QString::number(key);
}

inline QString value(qint64 generation, int key) {
    const qsizetype fill = (generation * 37 + key * 101) % 400;
    return QString::number(generation) + u':' + QString::number(key) + u':' +
           QString(fill, QChar(char16_t(u'a' + (generation + key) % 26)));
}

// The generation of a value that the writer could have stored for the key.
inline std::optional<qint64> generationOf(const QString& text, int key) {
    bool ok = false;
    const qint64 generation = text.section(u':', 0, 0).toLongLong(&ok);
    if (!ok || generation < 0 || text != value(generation, key))
        return std::nullopt;
    return generation;
}

} // namespace CrashValues
