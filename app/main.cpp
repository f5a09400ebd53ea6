/*
 * Makes memory and platform choices before the application object exists, names the application,
 * then runs startup with the program folder.
 */
#include "app/LargeBlocks.h"
#include "app/PlatformChoice.h"
#include "app/ProgramFolder.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    LargeBlocks::giveBackWhenFreed();
    PlatformChoice::preferX11();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnolt"));
    return Startup::run(app, ProgramFolder::path());
}
