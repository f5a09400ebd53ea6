/*
 * Writes a byte stream into numbered files in one folder, moving to the next part once the current
 * one reaches the rollover size, and turns each error into a Failure holding errno and the path.
 * open makes the folder and the first part, write splits the bytes over parts (with wholeLines,
 * only at line ends), and writeAll keeps size_ as the byte count of the current part. part_ only
 * grows, paths_ lists each part opened, and checkInPlace checks the last one.
 */
#include "trace/TraceFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Failure failureOf(int error, const QString& path) {
    return Failure{error, path % QStringLiteral(": ") % qt_error_string(error)};
}

} // namespace

// The rollover is at least 1, so a fresh part always takes one byte or more and write keeps moving
// forward.
TraceFile::TraceFile(QString folder, QString baseName, QString extension, qint64 rolloverBytes,
                     bool wholeLines)
    : folder_(std::move(folder)), baseName_(std::move(baseName)), extension_(std::move(extension)),
      rollover_(std::max<qint64>(rolloverBytes, 1)), wholeLines_(wholeLines) {}

TraceFile::~TraceFile() {
    close();
}

std::optional<Failure> TraceFile::open() {
    if (!QDir().mkpath(folder_))
        return failureOf(errno ? errno : ENOENT, folder_);
    return openPart();
}

QString TraceFile::partPath(int part) const {
    // Part 1 is base plus extension; part 3 is base, "_3", then the extension.
    const QString name = part == 1 ? QString(baseName_ % extension_)
                                   : QString(baseName_ % u'_' % QString::number(part) % extension_);
    return QDir(folder_).filePath(name);
}

// A name taken already (a port opened twice in one second) goes on to the
// next part number rather than writing over it.
std::optional<Failure> TraceFile::openPart() {
    close();
    for (;;) {
        ++part_;
        const QString path = partPath(part_);
        const QByteArray name = QFile::encodeName(path);
        // O_CLOEXEC keeps the descriptor out of any program this process starts.
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            size_ = 0;
            paths_.append(path);
            return std::nullopt;
        }
        if (errno != EEXIST)
            return failureOf(errno, path);
    }
}

std::optional<Failure> TraceFile::write(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        if (fd_ < 0)
            return failureOf(EBADF, partPath(part_));
        // This is the room left in this part, never below 0, since a long first line can overfill
        // it: a rollover of 100, 90 bytes written and 30 to go give 10.
        qint64 take = std::min(left, std::max<qint64>(rollover_ - size_, 0));
        if (wholeLines_ && take < left) {
            // Up to the last line end that fits; a file that holds no whole
            // line yet takes the first line even when it alone is too long.
            qint64 end = take;
            while (end > 0 && data[end - 1] != '\n')
                --end;
            if (end == 0 && size_ == 0) {
                end = take;
                while (end < left && data[end - 1] != '\n')
                    ++end;
            }
            // When no line end fits and this part already holds bytes, take is 0 and the whole
            // line goes to the next part.
            take = end;
        }
        if (take > 0) {
            if (auto failure = writeAll(data, take))
                return failure;
            data += take;
            left -= take;
        }
        // A failure here leaves the bytes already written in the earlier part.
        if (left > 0)
            if (auto failure = openPart())
                return failure;
    }
    return std::nullopt;
}

std::optional<Failure> TraceFile::writeAll(const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // What the disk took of a line is cut back, so the file ends whole.
            qint64 kept = done;
            if (wholeLines_)
                while (kept > 0 && data[kept - 1] != '\n')
                    --kept;
            // The lseek puts the offset back at the cut, so later writes leave no gap.
            if (kept < done && ::ftruncate(fd_, size_ + kept) == 0)
                ::lseek(fd_, size_ + kept, SEEK_SET);
            size_ += kept;
            return failureOf(error, paths_.isEmpty() ? folder_ : paths_.last());
        }
        done += n;
    }
    size_ += size;
    return std::nullopt;
}

std::optional<Failure> TraceFile::checkInPlace() const {
    if (fd_ < 0 || paths_.isEmpty())
        return std::nullopt;
    struct stat open {};
    struct stat named {};
    if (::fstat(fd_, &open) != 0)
        return failureOf(errno, paths_.last());
    const QByteArray name = QFile::encodeName(paths_.last());
    if (::stat(name.constData(), &named) != 0)
        return failureOf(errno, paths_.last());
    // A name that now leads to another file is reported as ENOENT.
    if (named.st_dev != open.st_dev || named.st_ino != open.st_ino)
        return failureOf(ENOENT, paths_.last());
    return std::nullopt;
}

void TraceFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    // fd_ stays -1 after close, so close may run twice and a later write fails with EBADF.
    fd_ = -1;
}
