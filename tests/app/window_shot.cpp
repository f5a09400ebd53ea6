// Saves pictures of the real window after its start, in single mode and with
// "2 терминал", with some data received on port 2, for looking at the result.
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QtTest>

#include <cstdio>

namespace {

void save(QWidget& window, const QString& folder, const QString& name) {
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name);
    window.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    WindowFixture fx;
    MainControls& c = fx.ui();
    save(fx.form(), folder, QStringLiteral("window_single.png"));

    c.Both_term->click();
    fx.connectPort(1, 1);
    fx.connectPort(2, 2);
    fx.pty(1).writeMaster(QByteArray("Hello, device\r\n"));
    fx.pty(2).writeMaster(QByteArray::fromHex("0103000a"));
    QTest::qWait(400);
    fx.pty(2).writeMaster(QByteArray::fromHex("01030214ff"));
    QTest::qWait(400);
    save(fx.form(), folder, QStringLiteral("window_both.png"));
    return 0;
}
