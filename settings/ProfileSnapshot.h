#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

// The bytes of a profile file with its lines already split and trimmed, kept
// between calls while the file on disk stays the same (device, inode, size,
// change and modification times to the nanosecond). The window reads and
// writes a hundred or more keys in a row; without this each of them would read
// and split the whole file again.
class ProfileSnapshot {
public:
    // A line that is neither blank nor a comment.
    struct Line {
        qsizetype begin = 0;
        qsizetype contentEnd = 0; // before the line's CR LF or LF
        qsizetype next = 0;       // start of the following line
        bool hasLineEnd = false;
        QByteArrayView text; // without blanks at both ends
    };

    // Blanks of a profile line (CR included) removed from both ends.
    static QByteArrayView trimmed(QByteArrayView v);

    explicit ProfileSnapshot(QByteArray bytes);
    // The bytes of `old` with `removed` bytes at `pos` replaced: only the lines
    // touched by the change are split again.
    ProfileSnapshot(const ProfileSnapshot& old, qsizetype pos, qsizetype removed, QByteArray bytes);
    const QByteArray& bytes() const { return bytes_; }
    const std::vector<Line>& lines() const { return lines_; }

    // The file's current contents; null when it cannot be read (or is missing).
    static std::shared_ptr<const ProfileSnapshot> load(const QString& filePath);
    // Called after the file was replaced with these bytes.
    static void store(const QString& filePath, std::shared_ptr<const ProfileSnapshot> snapshot);
    static void forget(const QString& filePath);

private:
    void split(qsizetype from, qsizetype to);

    QByteArray bytes_;
    std::vector<Line> lines_;
};
