/*
 * Parses trace log text back into the bytes its lines hold, split by direction, and counts the
 * lines whose layout does not add up. It also orders a log's rollover files by part number, so
 * they can be read back as one stream.
 */
#include "TraceLogReading.h"

#include "trace/TraceLine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace TraceLogReading {

LoggedBytes bytesOf(const QByteArray& log, const QByteArray& port) {
    // The hex column takes three characters a byte less the trailing blank, so padding keeps the
    // text column at one place on every line.
    constexpr int kHexWidth = TraceLine::kBytesPerLine * 3 - 1;
    LoggedBytes bytes;
    for (const QByteArray& line : log.split('\n')) {
        if (line.isEmpty())
            continue;
        ++bytes.lines;
        // The stamp holds a blank, so the first four fields are date, time, port and direction.
        // Fewer than five pieces within 40 characters means the head is cut.
        const QList<QByteArray> head = line.left(40).split(' ');
        if (!line.endsWith('\r') || head.size() < 5) {
            ++bytes.tornLines;
            continue;
        }
        // date time port direction hex…
        const qsizetype hexStart =
            head[0].size() + head[1].size() + head[2].size() + head[3].size() + 4;
        // With the tests' stamp and COM3 RX, the four fields take 10, 12, 4 and 2 characters, so
        // the hex column starts at 32.
        const QByteArray hex = line.mid(hexStart, kHexWidth);
        const QByteArray lineBytes = QByteArray::fromHex(hex.simplified().replace(' ', ""));
        // A whole line is the head, the hex column, two blanks, one text character per byte, and
        // the CR that the split on LF leaves. Any other length counts as torn.
        if (line.size() != hexStart + kHexWidth + 2 + lineBytes.size() + 1) {
            ++bytes.tornLines;
            continue;
        }
        if (!port.isEmpty() && head[2] != port)
            continue;
        (head[3] == "RX" ? bytes.received : bytes.sent) += lineBytes;
    }
    return bytes;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened adds nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readAll(const QStringList& paths) {
    QByteArray all;
    for (const QString& path : paths)
        all += readAll(path);
    return all;
}

QStringList logFiles(const QString& folder, const QString& prefix, const QString& extension) {
    const QDir dir(folder);
    const QRegularExpression part(
        QStringLiteral("^(.*?)(?:_(\\d+))?%1$").arg(QRegularExpression::escape(extension)));
    std::map<int, QString> parts;
    for (const QString& name : dir.entryList({prefix + u'*' + extension}, QDir::Files)) {
        // The time ends in "-ss", so only a part number follows a "_".
        const QString number = part.match(name).captured(2);
        // A name without a part number counts as part 1, so base sorts before base_2. The map
        // keeps the parts in number order, and a second name with the same number replaces the
        // first.
        parts[number.isEmpty() ? 1 : number.toInt()] = dir.filePath(name);
    }
    QStringList files;
    for (const auto& [number, path] : parts)
        files.append(path);
    return files;
}

} // namespace TraceLogReading
