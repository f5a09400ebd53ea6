#include "terminal/CaptureFile.h"

#include "codecs/CodePage.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The error number a file that cannot be written has always been logged with.
constexpr int kFileAccessError = 75;

Failure fileFailure(const QString& path, const QString& reason) {
    return {kFileAccessError, QStringLiteral("Path/File access error: ") %
                                  QDir::toNativeSeparators(path) % QStringLiteral(": ") % reason};
}

QString withCrLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text % QStringLiteral("\r\n");
}

} // namespace

QString captureFileName(const QDateTime& now) {
    return QStringLiteral("log_terminal_") % now.toString(QStringLiteral("dd.MM.yy_HH-mm")) %
           QStringLiteral(".txt");
}

std::optional<Failure> saveCapture(const QString& programFolder, const QString& text,
                                   const QDateTime& now) {
    if (text.isEmpty())
        return std::nullopt;
    const QString path = QDir(programFolder).filePath(captureFileName(now));
    // Written aside and renamed at the end, so a full disk never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileFailure(path, file.errorString());
    const QByteArray bytes = CodePage::toBytes(withCrLf(text));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fileFailure(path, reason);
    }
    if (!file.commit())
        return fileFailure(path, file.errorString());
    return std::nullopt;
}
