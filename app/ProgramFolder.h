#pragma once

#include <QString>

// The folder that holds the program file: config.ini, ErrorLog.txt, ports.ini and
// capture files live there.
namespace ProgramFolder {

QString path();

} // namespace ProgramFolder
