#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace ProgramFolder {

namespace {

// Installed as <prefix>/bin/varnolt with <prefix>/share/applications/varnolt.desktop.
// Checked as well as the write permission because root may write /usr/bin, and an
// installed program must not fill a system folder with its files.
bool isInstalledCopy(const QString& executableFolder) {
    return QFileInfo::exists(
        QDir(executableFolder)
            .filePath(QStringLiteral("../share/applications/") + DesktopEntryName));
}

bool userMayWrite(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

bool keepsFilesBeside(const QString& executableFolder) {
    return userMayWrite(executableFolder) && !isInstalledCopy(executableFolder);
}

QString perUserFolder(const QProcessEnvironment& environment) {
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome)) {
        QString home = environment.value(QStringLiteral("HOME"));
        if (home.isEmpty())
            home = QDir::homePath();
        dataHome = QDir(home).filePath(QStringLiteral(".local/share"));
    }
    return QDir::cleanPath(QDir(dataHome).filePath(QStringLiteral("varnolt")));
}

QString choose(const QString& executableFolder, const QProcessEnvironment& environment) {
    if (keepsFilesBeside(executableFolder))
        return executableFolder;
    const QString folder = perUserFolder(environment);
    // Private like the rest of the user's data; a failure shows later as files
    // that cannot be written, which every writer already tolerates.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString path() {
    return choose(QCoreApplication::applicationDirPath(), QProcessEnvironment::systemEnvironment());
}

} // namespace ProgramFolder
