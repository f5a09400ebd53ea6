#include "settings/ProfileFile.h"

#include "codecs/CodePage.h"
#include "settings/ProfileSnapshot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A name as asked for, reduced to what the file can hold, so that a name
// written once is found again.
QString storableName(const QString& name) {
    QString n = name;
    n.replace(u'\r', u' ').replace(u'\n', u' ');
    return CodePage::toText(CodePage::toBytes(n)).trimmed();
}

bool sameName(QByteArrayView onDisk, const QString& wanted) {
    // One character per byte, so names of different lengths never match; this
    // keeps long garbage lines from being decoded at all.
    return onDisk.size() == wanted.size() &&
           CodePage::toText(onDisk.toByteArray()).compare(wanted, Qt::CaseInsensitive) == 0;
}

using Line = ProfileSnapshot::Line;
QByteArrayView trimmed(QByteArrayView v) {
    return ProfileSnapshot::trimmed(v);
}

// Where a key is, or where it would go, in the bytes of a profile file.
struct Location {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    QByteArrayView keyName; // as spelled in the file
    QByteArrayView value;   // trimmed, quotes still on
    qsizetype insertAt = 0; // just after the section's last key line
    bool insertNeedsLineEnd = false;
};

Location locate(const ProfileSnapshot& file, const QString& section, const QString& key) {
    Location loc;
    bool inSection = false;
    for (const Line& line : file.lines()) {
        const QByteArrayView text = line.text;
        if (text.front() == '[') {
            const qsizetype close = text.lastIndexOf(']');
            if (close > 0) {
                // Only the first section of a name counts, as in Windows.
                if (inSection)
                    return loc;
                inSection = sameName(trimmed(text.sliced(1, close - 1)), section);
                if (inSection) {
                    loc.sectionFound = true;
                    loc.insertAt = line.next;
                    loc.insertNeedsLineEnd = !line.hasLineEnd;
                }
                continue;
            }
        }
        if (!inSection)
            continue;
        loc.insertAt = line.next;
        loc.insertNeedsLineEnd = !line.hasLineEnd;
        const qsizetype eq = text.indexOf('=');
        const QByteArrayView name = trimmed(eq < 0 ? text : text.first(eq));
        if (sameName(name, key)) {
            // A line without "=" names the key but holds no value: it is skipped,
            // as Windows does, and the default is returned.
            if (eq < 0)
                continue;
            loc.keyLine = line;
            loc.keyName = name;
            loc.value = trimmed(text.sliced(eq + 1));
            return loc;
        }
    }
    return loc;
}

// A write killed part-way leaves its temporary file, the file name followed by
// "." and six letters or digits, beside the target. Removing such leftovers
// before the next write keeps them from piling up, one per interrupted write.
void removeStaleTemporaries(const QString& filePath) {
    const QFileInfo target(filePath);
    const QDir dir = target.absoluteDir();
    const QString prefix = target.fileName() + u'.';
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QStringView suffix = QStringView(name).sliced(prefix.size());
        const bool generated = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            return c.unicode() < 128 && c.isLetterOrNumber();
        });
        if (generated)
            QFile::remove(dir.filePath(name));
    }
}

QByteArrayView withoutQuotes(QByteArrayView v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

} // namespace

QString ReadSetting(const QString& filePath, const QString& section, const QString& key,
                    const QString& defaultValue) {
    const std::shared_ptr<const ProfileSnapshot> file = ProfileSnapshot::load(filePath);
    if (!file)
        return defaultValue;
    const Location loc = locate(*file, storableName(section), storableName(key));
    if (!loc.keyLine)
        return defaultValue;
    const QByteArrayView value = withoutQuotes(loc.value);
    return CodePage::toText(
        value.first(qMin(value.size(), qsizetype(ProfileFile::MaxValueLength))).toByteArray());
}

void WriteSetting(const QString& filePath, const QString& section, const QString& key,
                  const QString& value) {
    ProfileFile::write(filePath, section, key, value);
}

namespace {

// The snapshot with one key set; null when it already holds the value.
std::shared_ptr<const ProfileSnapshot> withValue(const std::shared_ptr<const ProfileSnapshot>& file,
                                                 const ProfileFile::Entry& entry) {
    QString oneLine = entry.value;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray valueBytes = CodePage::toBytes(oneLine);
    const QString sectionName = storableName(entry.section);
    const QString keyName = storableName(entry.key);
    const QByteArray& data = file->bytes();

    const Location loc = locate(*file, sectionName, keyName);
    QByteArray updated;
    qsizetype changedAt = data.size();
    qsizetype changedBytes = 0;
    if (loc.keyLine) {
        const Line& line = *loc.keyLine;
        const QByteArray newLine = loc.keyName.toByteArray() + '=' + valueBytes;
        if (QByteArrayView(data).sliced(line.begin, line.contentEnd - line.begin) == newLine)
            return nullptr;
        changedAt = line.begin;
        changedBytes = line.contentEnd - line.begin;
        updated = data;
        updated.replace(changedAt, changedBytes, newLine);
    } else if (loc.sectionFound) {
        QByteArray insert;
        if (loc.insertNeedsLineEnd)
            insert += "\r\n";
        insert += CodePage::toBytes(keyName) + '=' + valueBytes + "\r\n";
        changedAt = loc.insertAt;
        updated = data;
        updated.insert(changedAt, insert);
    } else {
        updated = data;
        if (!updated.isEmpty() && !updated.endsWith('\n'))
            updated += "\r\n";
        updated += '[' + CodePage::toBytes(sectionName) + "]\r\n" + CodePage::toBytes(keyName) +
                   '=' + valueBytes + "\r\n";
    }
    return std::make_shared<const ProfileSnapshot>(*file, changedAt, changedBytes,
                                                   std::move(updated));
}

} // namespace

namespace ProfileFile {

bool write(const QString& filePath, const QString& section, const QString& key,
           const QString& value) {
    return writeAll(filePath, {Entry{section, key, value}});
}

bool writeAll(const QString& filePath, const QList<Entry>& entries) {
    std::shared_ptr<const ProfileSnapshot> file;
    if (QFile::exists(filePath)) {
        // A file that exists but cannot be read must not be replaced by one
        // holding a single key.
        file = ProfileSnapshot::load(filePath);
        if (!file)
            return false;
    } else {
        file = std::make_shared<const ProfileSnapshot>(QByteArray());
    }
    bool changed = false;
    for (const Entry& entry : entries) {
        if (auto next = withValue(file, entry)) {
            file = std::move(next);
            changed = true;
        }
    }
    if (!changed)
        return true;

    // The new contents go to a temporary file beside the target that is then
    // renamed over it: a crash part-way leaves the old file, never a torn one.
    removeStaleTemporaries(filePath);
    QSaveFile out(filePath);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(file->bytes()) != file->bytes().size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        ProfileSnapshot::forget(filePath);
        return false;
    }
    ProfileSnapshot::store(filePath, std::move(file));
    return true;
}

} // namespace ProfileFile
