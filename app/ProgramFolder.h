#pragma once

#include <QProcessEnvironment>
#include <QString>

// The folder where config.ini, ErrorLog.txt, ports.ini and capture files live.
// A copy run from a folder it may write (a build folder, an unpacked copy) keeps
// them beside the program file. An installed copy, or one whose folder it cannot
// write, keeps them in the per-user data folder, $XDG_DATA_HOME/varnolt (by
// default ~/.local/share/varnolt).
namespace ProgramFolder {

// The desktop entry an installed copy has in <prefix>/share/applications beside
// <prefix>/bin.
inline const QString DesktopEntryName = QStringLiteral("varnolt.desktop");

// True when the program file in this folder keeps its files beside it.
bool keepsFilesBeside(const QString& executableFolder);

// $XDG_DATA_HOME/varnolt, or $HOME/.local/share/varnolt when XDG_DATA_HOME is
// unset, empty or not an absolute path.
QString perUserFolder(const QProcessEnvironment& environment);

// The program folder for a program file in executableFolder; the per-user
// folder is created when missing.
QString choose(const QString& executableFolder, const QProcessEnvironment& environment);

// choose() for this process.
QString path();

} // namespace ProgramFolder
