#pragma once

#include <QString>

// The folder that holds the program file: config.ini, ErrorLog.txt, ports.ini and
// capture files live there. Tests point it at a temporary folder.
namespace ProgramFolder {

QString path();
// Full path of a file in the program folder.
QString file(const QString& name);
// Only tests call this; the program itself always uses the executable's folder.
void setPathForTests(const QString& folder);

} // namespace ProgramFolder
