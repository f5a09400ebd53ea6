/*
 * Names files in a temporary folder whose XXXXXX is filled in by QTemporaryDir. Reading a missing
 * file gives an empty array, and a write that cannot open its file does nothing.
 */
#include "support/TempProgramFolder.h"

#include <QFile>

TempProgramFolder::TempProgramFolder() : dir_(QDir::tempPath() + "/varnolt-test-XXXXXX") {}

QString TempProgramFolder::file(const QString& name) const {
    return dir_.filePath(name);
}

QByteArray TempProgramFolder::read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TempProgramFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

bool TempProgramFolder::exists(const QString& name) const {
    return QFile::exists(file(name));
}
