// Saves a picture of the window with the port-1 options dialog open over it,
// a free speed, even parity and RTS/CTS in force, for the README.
#include "app/MainControls.h"
#include "app/WindowAreas.h"
#include "serial/widgets/PortOptionsDialog.h"
#include "serial/window/PortOptions.h"
#include "serial/window/SerialChannels.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include <cstdio>

namespace {

// The dialog as a window manager frames it: a title bar over its contents.
QImage framed(QWidget& dialog) {
    // Grabs the dialog and surrounds it with a one-pixel grey border and a 22-pixel blue title bar
    // that carries its window title. A 300×200 dialog becomes a 302×223 image, with the contents
    // drawn from y = 22.
    const QImage contents = dialog.grab().toImage();
    constexpr int titleHeight = 22;
    QImage image(contents.width() + 2, contents.height() + titleHeight + 1, QImage::Format_RGB32);
    image.fill(QColor(80, 80, 80));
    QPainter p(&image);
    p.fillRect(1, 1, contents.width(), titleHeight - 1, QColor(60, 90, 150));
    p.setPen(Qt::white);
    QFont font = dialog.font();
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(8, 1, contents.width() - 8, titleHeight - 1), Qt::AlignVCenter,
               dialog.windowTitle());
    p.drawImage(1, titleHeight, contents);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The picture goes to the folder named by the first argument, or else to the current
    // directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    WindowFixture fx;
    PortOptions& options = fx.form().areas().serialChannels->portOptions1();
    options.open();
    LineSection& line = options.lineSection();
    line.speedField()->setText(QStringLiteral("250000"));
    line.parityList()->setCurrentIndex(int(LineSettings::Parity::Even));
    line.flowList()->setCurrentIndex(int(LineSettings::FlowControl::RtsCts));
    // Return is pressed in the speed field and the port-1 shortcut is sent to the window. Pending
    // events are then processed so the window shows the result before it is grabbed.
    QTest::keyClick(line.speedField(), Qt::Key_Return);
    QTest::keySequence(&fx.form(), PortOptions::shortcut(1));
    QApplication::processEvents();

    QImage picture = fx.form().grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter p(&picture);
    // The dialog is drawn 40 pixels right of Frame1's right edge and 60 pixels below its top, in
    // the window's coordinates.
    const QPoint at = fx.ui().Frame1->mapTo(&fx.form(), QPoint(fx.ui().Frame1->width() + 40, 60));
    p.drawImage(at, framed(options.dialog()));
    p.end();
    const QString file = QDir(folder).filePath(QStringLiteral("port-options.png"));
    picture.save(file);
    // The saved path is printed for the caller.
    std::printf("%s\n", qPrintable(file));
    return 0;
}
