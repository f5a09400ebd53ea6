#pragma once

#include "errorlog/Failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// One file of a running log, rolled over at a size: base.ext, then base_2.ext,
// base_3.ext … Each write() of it holds whole lines only, so a program killed
// between two writes leaves no half line; a write the disk takes only in part
// is cut back to its last whole line. Not for the window's thread: a write may
// wait on the disk.
class TraceFile {
public:
    // wholeLines: the file is cut only after a line end ('\n'); otherwise
    // anywhere (raw bytes).
    TraceFile(QString folder, QString baseName, QString extension, qint64 rolloverBytes,
              bool wholeLines);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Makes the folder when missing and opens the first file.
    std::optional<Failure> open();
    std::optional<Failure> write(const QByteArray& bytes);
    // A failure when the file's path no longer names the file written: the
    // file or its folder was removed or moved.
    std::optional<Failure> checkInPlace() const;
    void close();

    // Every file written so far, first to last.
    QStringList paths() const { return paths_; }

private:
    std::optional<Failure> openPart();
    std::optional<Failure> writeAll(const char* data, qint64 size);
    QString partPath(int part) const;

    QString folder_;
    QString baseName_;
    QString extension_;
    qint64 rollover_;
    bool wholeLines_;
    int fd_ = -1;
    int part_ = 0;
    qint64 size_ = 0;
    QStringList paths_;
};
