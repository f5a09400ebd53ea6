#pragma once

class QApplication;
class QString;

namespace Startup {

// The warning that a second copy shows before it ends.
void showSecondCopyWarning();

// Runs the program in the given folder: refuses a second copy, shows the window,
// closes it in order on SIGTERM, SIGINT or SIGHUP. Returns the exit code.
int run(QApplication& app, const QString& programFolder);

} // namespace Startup
