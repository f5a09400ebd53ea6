#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overridePath() {
    static QString p;
    return p;
}
} // namespace

namespace ProgramFolder {

QString path() {
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath();
}

QString file(const QString& name) {
    return QDir(path()).filePath(name);
}

void setPathForTests(const QString& folder) {
    overridePath() = folder;
}

} // namespace ProgramFolder
