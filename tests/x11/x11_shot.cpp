// Not a test: saves the X screen named by DISPLAY, or a piece of it, as a
// picture, to look at the real window.
//   x11_shot out.png [x y width height]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArray("xcb"));
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 6)
        return 2;
    int rect[4] = {0, 0, -1, -1};
    for (int i = 0; argc == 6 && i < 4; ++i)
        rect[i] = QByteArray(argv[2 + i]).toInt();
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, rect[0], rect[1], rect[2], rect[3]);
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
