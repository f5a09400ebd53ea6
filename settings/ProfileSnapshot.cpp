/*
 * Holds a profile file's bytes with an index of its meaningful lines, and caches one snapshot per
 * path, keyed by the file's stat identity. load returns the cached snapshot while device, inode,
 * size and both times are unchanged; otherwise it reads and splits the file again. After an edit,
 * the second constructor splits again only the lines around the change and reuses the old line
 * records shifted by the size difference. store then records the written snapshot under the file's
 * new identity. A process-wide mutex guards the cache, and snapshots are immutable and shared by
 * pointer.
 */
#include "settings/ProfileSnapshot.h"

#include <QFile>
#include <QHash>

#include <cstring>
#include <mutex>
#include <tuple>

#include <sys/stat.h>

namespace {

// CR counts as a blank, so a CR LF line trims to its text.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// What tells one version of a file from another without reading it. Both
// times are kept: a tool that restores the modification time after writing
// still moves the change time.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static Identity of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const Identity& o) const {
        return std::tie(device, inode, size, modified.tv_sec, modified.tv_nsec, changed.tv_sec,
                        changed.tv_nsec) == std::tie(o.device, o.inode, o.size, o.modified.tv_sec,
                                                     o.modified.tv_nsec, o.changed.tv_sec,
                                                     o.changed.tv_nsec);
    }
};

struct Cached {
    Identity identity;
    std::shared_ptr<const ProfileSnapshot> snapshot;
};

// config.ini and ports.ini are used in turn, so a few files are kept.
constexpr qsizetype MaxCachedFiles = 4;

std::mutex cacheMutex;
QHash<QString, Cached>& cache() {
    static QHash<QString, Cached> files;
    return files;
}

void remember(const QString& filePath, const Identity& identity,
              std::shared_ptr<const ProfileSnapshot> snapshot) {
    QHash<QString, Cached>& files = cache();
    // When the cache is full, all of it is dropped rather than one entry: a fifth new path empties
    // the four entries and then leaves one.
    if (!files.contains(filePath) && files.size() >= MaxCachedFiles)
        files.clear();
    files.insert(filePath, Cached{identity, std::move(snapshot)});
}

} // namespace

QByteArrayView ProfileSnapshot::trimmed(QByteArrayView v) {
    const char* b = v.data();
    const char* e = b + v.size();
    while (b < e && isBlank(*b))
        ++b;
    while (e > b && isBlank(e[-1]))
        --e;
    return QByteArrayView(b, e - b);
}

ProfileSnapshot::ProfileSnapshot(QByteArray bytes) : bytes_(std::move(bytes)) {
    split(0, bytes_.size());
}

ProfileSnapshot::ProfileSnapshot(const ProfileSnapshot& old, qsizetype pos, qsizetype removed,
                                 QByteArray bytes)
    : bytes_(std::move(bytes)) {
    // The lines holding the change run from `from` to `to` in the old bytes;
    // both are line starts (or the end) in the new bytes too.
    const QByteArrayView before(old.bytes_);
    // Example: old "a=1\r\nb=2\r\n" with the '2' at pos 7 replaced by "10" (removed 1). The last
    // LF before 7 is at 4, so from = 5; the next LF from 8 is at 9, so to = 10; shift = 11 - 10 =
    // 1, and split(5, 11) covers only the "b=10" line.
    const qsizetype lastLf = pos > 0 ? before.first(pos).lastIndexOf('\n') : -1;
    const qsizetype from = lastLf + 1;
    const qsizetype nextLf = before.indexOf('\n', pos + removed);
    const qsizetype to = nextLf < 0 ? before.size() : nextLf + 1;
    // Lines before `from` keep their offsets; lines at or after `to` move by shift, which is
    // negative when the edit removed bytes.
    const qsizetype shift = bytes_.size() - before.size();

    const char* const base = bytes_.constData();
    const auto moved = [&](Line line, qsizetype by) {
        line.begin += by;
        line.contentEnd += by;
        line.next += by;
        // text points into the old buffer, so its offset is rebased onto the new buffer.
        line.text =
            QByteArrayView(base + (line.text.data() - before.data()) + by, line.text.size());
        return line;
    };
    // old.lines_ is in file order, so the scan can stop at the first line at or past `from`.
    for (const Line& line : old.lines_) {
        if (line.begin >= from)
            break;
        lines_.push_back(moved(line, 0));
    }
    split(from, to + shift);
    for (const Line& line : old.lines_)
        if (line.begin >= to)
            lines_.push_back(moved(line, shift));
}

void ProfileSnapshot::split(qsizetype from, qsizetype to) {
    const char* const base = bytes_.constData();
    const qsizetype size = to;
    qsizetype pos = from;
    while (pos < size) {
        Line line;
        line.begin = pos;
        // The search is bounded by `to`, so splitting a middle range stops there and not at the
        // end of the buffer; `to` always follows an LF unless it is the end of the buffer.
        const void* nl = std::memchr(base + pos, '\n', static_cast<size_t>(size - pos));
        const qsizetype lf = nl ? static_cast<const char*>(nl) - base : size;
        line.hasLineEnd = nl != nullptr;
        line.next = nl ? lf + 1 : size;
        // A CR just before the LF is left out of contentEnd, so replacing the content keeps the
        // line's CR LF.
        line.contentEnd = (lf > pos && base[lf - 1] == '\r') ? lf - 1 : lf;
        pos = line.next;
        line.text = trimmed(QByteArrayView(base + line.begin, lf - line.begin));
        // Blank lines and lines beginning with ';' get no Line record and stay only in bytes_.
        if (!line.text.isEmpty() && line.text.front() != ';')
            lines_.push_back(line);
    }
}

std::shared_ptr<const ProfileSnapshot> ProfileSnapshot::load(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // The identity comes from the open handle, so it describes the file actually being read even
    // if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0)
        return nullptr;
    const Identity identity = Identity::of(st);
    {
        std::lock_guard lock(cacheMutex);
        const auto it = cache().constFind(filePath);
        if (it != cache().constEnd() && it->identity == identity)
            return it->snapshot;
    }
    // Reading and splitting happen outside the lock; two threads loading the same changed file
    // both read it, and the later remember wins.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    auto snapshot = std::make_shared<const ProfileSnapshot>(std::move(bytes));
    std::lock_guard lock(cacheMutex);
    remember(filePath, identity, snapshot);
    return snapshot;
}

void ProfileSnapshot::store(const QString& filePath,
                            std::shared_ptr<const ProfileSnapshot> snapshot) {
    struct stat st {};
    // A size different from the snapshot's means the disk no longer holds these bytes, so the
    // cache entry is dropped instead of pairing the snapshot with that identity.
    if (::stat(QFile::encodeName(filePath).constData(), &st) != 0 ||
        st.st_size != snapshot->bytes().size()) {
        forget(filePath);
        return;
    }
    std::lock_guard lock(cacheMutex);
    remember(filePath, Identity::of(st), std::move(snapshot));
}

void ProfileSnapshot::forget(const QString& filePath) {
    std::lock_guard lock(cacheMutex);
    cache().remove(filePath);
}
