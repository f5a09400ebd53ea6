#include "app/Startup.h"

#include "app/MainForm.h"
#include "app/RealPorts.h"
#include "app/SignalHandling.h"
#include "app/SingleInstance.h"

#include <QApplication>
#include <QMessageBox>

namespace Startup {

void showSecondCopyWarning() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Varnolt"),
                    QString::fromUtf8("Запуск копии приложения запрещен!"), QMessageBox::Ok);
    box.exec();
}

int run(QApplication& app, const QString& programFolder) {
    SingleInstance instance(programFolder);
    if (!instance.claim()) {
        showSecondCopyWarning();
        return 0;
    }
    TerminationSignals signals_;
    MainForm form(programFolder, realPortFactory(programFolder));
    QObject::connect(&signals_, &TerminationSignals::terminationRequested, &form, &QWidget::close);
    form.show();
    return app.exec();
}

} // namespace Startup
