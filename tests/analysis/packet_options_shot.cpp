// Saves pictures of packets framed by silence and checked: the window with a
// good and a corrupted Modbus frame on each port (port 1 in the HEX terminal,
// port 2 in the packet list with the counter of bad packets), and the packet
// section of the port options as port 2 has it.
#include "analysis/window/PacketOptionsControl.h"
#include "codecs/FrameCheck.h"
#include "controls/widgets/Com_bo.h"
#include "serial/widgets/PacketOptionsSection.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QtTest>

#include <cstdio>

namespace {

void save(QWidget& widget, const QString& folder, const QString& name) {
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name);
    widget.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    WindowFixture fx;
    MainControls& c = fx.ui();
    fx.form().resize(2000, 560);
    c.Both_term->click();
    c.params[0]->click();
    c.params2[0]->click();
    c.Option1[1]->click();
    fx.connectPort(1, 1);
    fx.connectPort(2, 2);

    PacketOptionsControl& control = *fx.form().areas().packetOptions;
    PacketOptionsSection section;
    section.packetEnd()->setCurrentIndex(1);
    section.characterSilence()->setChecked(true);
    section.checkOn()->setChecked(true);
    for (const int port : {1, 2})
        control.apply(port, section.options());

    // A read request, its answer, the request with one bit flipped on the
    // way, and the request again.
    const FrameCheck modbus;
    const QList<QByteArray> frames{
        withCheck(modbus, QByteArray::fromHex("01030000000A")),
        withCheck(modbus, QByteArray(QByteArray::fromHex("010314") + QByteArray(20, '\x11'))),
        QByteArray::fromHex("01030000000BC5CD"),
        withCheck(modbus, QByteArray::fromHex("01030000000A")),
    };
    for (const QByteArray& frame : frames) {
        for (const int port : {1, 2})
            fx.pty(port).writeMaster(frame);
        QTest::qWait(150);
    }
    save(fx.form(), folder, QStringLiteral("packet-checks.png"));

    section.load(control.options(2));
    section.resize(section.sizeHint());
    save(section, folder, QStringLiteral("packet-options.png"));
    return 0;
}
