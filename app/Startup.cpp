/*
 * Starts the program at most once per program folder and makes termination signals close the
 * window the same way as a normal close.
 */
#include "app/Startup.h"

#include "app/MainForm.h"
#include "app/RealPorts.h"
#include "app/SignalHandling.h"
#include "app/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>

namespace Startup {

void showSecondCopyWarning() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Varnolt"),
                    QString::fromUtf8("Запуск копии приложения запрещен!"), QMessageBox::Ok);
    box.exec();
}

int run(QApplication& app, const QString& programFolder) {
    SingleInstance instance(programFolder);
    // instance lives until run returns, so the lock is held for the whole event loop. A refused
    // copy ends with exit code 0.
    if (!instance.claim()) {
        // Also said on the standard error, for a copy started from a shell or a script.
        std::fprintf(stderr, "%s %s\n", "Запуск копии приложения запрещен!",
                     qUtf8Printable(QDir::toNativeSeparators(programFolder)));
        showSecondCopyWarning();
        return 0;
    }
    TerminationSignals signals_;
    MainForm form(programFolder, realPortFactory(programFolder));
    // A SIGTERM, SIGINT or SIGHUP thus ends in the same close path as closing the window.
    QObject::connect(&signals_, &TerminationSignals::terminationRequested, &form, &QWidget::close);
    form.show();
    return app.exec();
}

} // namespace Startup
