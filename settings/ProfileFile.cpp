#include "settings/ProfileFile.h"

#include "settings/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView v) {
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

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

struct Line {
    qsizetype begin = 0;
    qsizetype contentEnd = 0; // before the line's CR LF or LF
    qsizetype next = 0;       // start of the following line
};

// Where a key is, or where it would go, in the bytes of a profile file.
struct Location {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    QByteArrayView keyName; // as spelled in the file
    QByteArrayView value;   // trimmed, quotes still on
    qsizetype insertAt = 0; // just after the section's last key line
    bool insertNeedsLineEnd = false;
};

Location locate(const QByteArray& data, const QString& section, const QString& key) {
    Location loc;
    const char* const base = data.constData();
    const qsizetype size = data.size();
    bool inSection = false;
    qsizetype pos = 0;
    while (pos < size) {
        Line line;
        line.begin = pos;
        const void* nl = std::memchr(base + pos, '\n', static_cast<size_t>(size - pos));
        const qsizetype lf = nl ? static_cast<const char*>(nl) - base : size;
        line.next = nl ? lf + 1 : size;
        line.contentEnd = (lf > pos && base[lf - 1] == '\r') ? lf - 1 : lf;
        pos = line.next;

        const QByteArrayView text = trimmed(QByteArrayView(base + line.begin, lf - line.begin));
        if (text.isEmpty() || text.front() == ';')
            continue;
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
                    loc.insertNeedsLineEnd = !nl;
                }
                continue;
            }
        }
        if (!inSection)
            continue;
        loc.insertAt = line.next;
        loc.insertNeedsLineEnd = !nl;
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

std::optional<QByteArray> readFile(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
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
    const std::optional<QByteArray> data = readFile(filePath);
    if (!data)
        return defaultValue;
    const Location loc = locate(*data, storableName(section), storableName(key));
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

namespace ProfileFile {

bool write(const QString& filePath, const QString& section, const QString& key,
           const QString& value) {
    QString oneLine = value;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray valueBytes = CodePage::toBytes(oneLine);
    const QString sectionName = storableName(section);
    const QString keyName = storableName(key);

    QByteArray data;
    if (QFile::exists(filePath)) {
        // A file that exists but cannot be read must not be replaced by one
        // holding a single key.
        std::optional<QByteArray> old = readFile(filePath);
        if (!old)
            return false;
        data = std::move(*old);
    }

    const Location loc = locate(data, sectionName, keyName);
    QByteArray updated;
    if (loc.keyLine) {
        const Line& line = *loc.keyLine;
        const QByteArray newLine = loc.keyName.toByteArray() + '=' + valueBytes;
        if (QByteArrayView(data).sliced(line.begin, line.contentEnd - line.begin) == newLine)
            return true;
        updated = data;
        updated.replace(line.begin, line.contentEnd - line.begin, newLine);
    } else if (loc.sectionFound) {
        QByteArray insert;
        if (loc.insertNeedsLineEnd)
            insert += "\r\n";
        insert += CodePage::toBytes(keyName) + '=' + valueBytes + "\r\n";
        updated = data;
        updated.insert(loc.insertAt, insert);
    } else {
        updated = data;
        if (!updated.isEmpty() && !updated.endsWith('\n'))
            updated += "\r\n";
        updated += '[' + CodePage::toBytes(sectionName) + "]\r\n" + CodePage::toBytes(keyName) +
                   '=' + valueBytes + "\r\n";
    }

    // The new contents go to a temporary file beside the target that is then
    // renamed over it: a crash part-way leaves the old file, never a torn one.
    removeStaleTemporaries(filePath);
    QSaveFile out(filePath);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(updated) != updated.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace ProfileFile
