#include "app/ProgramFolder.h"

#include <QCoreApplication>

namespace ProgramFolder {

QString path() {
    return QCoreApplication::applicationDirPath();
}

} // namespace ProgramFolder
