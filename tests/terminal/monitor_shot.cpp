// Saves a picture of the window with port 1 monitoring a line: the host's
// requests (port 2's bytes) and the device's answers (port 1's) in port 1's
// HEX terminal, stamped, each run on its own line, for the README.
#include "app/MainControls.h"
#include "app/WindowAreas.h"
#include "support/WindowFixture.h"
#include "terminal/widgets/TerminalOptionsSection.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/TerminalControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QtTest>

#include <cstdio>

namespace {

void openPort(WindowFixture& fx, int port) {
    MainControls& c = fx.ui();
    Com_bo& list = port == 1 ? *c.Combo1 : *c.Com_bo2;
    if (list.ListCount() == 0)
        for (int n = 1; n <= 3; ++n)
            list.AddItem(QStringLiteral("COM%1").arg(n));
    fx.connectPort(port, port);
    QTest::qWait(50);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    WindowFixture fx;
    MainControls& c = fx.ui();
    if (!c.Both_term->isChecked())
        c.Both_term->click();
    c.params[0]->click();
    c.params2[0]->click();
    openPort(fx, 1);
    openPort(fx, 2);
    TerminalControls& controls = *fx.form().areas().terminalControls;
    TerminalOptionsSection section;
    controls.loadSection(1, section);
    section.stampsList()->setCurrentIndex(int(TerminalOptions::Stamps::TimeOfDay));
    section.monitorBox()->setChecked(true);
    controls.applySection(1, section);

    // A host asking a device for two registers, five times, and one answer
    // that the device sends in two pieces.
    const QByteArray request("\x01\x03\x00\x00\x00\x02\xC4\x0B", 8);
    for (int i = 0; i < 5; ++i) {
        fx.pty(2).writeMaster(request);
        QTest::qWait(180);
        QByteArray answer("\x01\x03\x04\x00", 4);
        answer += char(0x20 + i);
        answer += QByteArray("\x00\x10\xDA\x3B", 4);
        fx.pty(1).writeMaster(answer);
        QTest::qWait(250);
    }
    c.txtTerminal->showPending();
    c.txtTerminal2->showPending();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(QStringLiteral("monitor.png"));
    fx.form().grab().save(file);
    std::printf("%s\n", qPrintable(file));
    return 0;
}
