// Draws the two paste-button pictures (normal and disabled) into the folder
// given as the first argument. Blue (0,0,255) is the see-through colour.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

const QColor SeeThrough(0, 0, 255);

QImage drawClipboard() {
    QImage image(31, 21, QImage::Format_RGB32);
    image.fill(SeeThrough);
    QPainter p(&image);
    // The buttons show only columns 9 and up, rows 3 and up, of the picture.
    p.translate(1, 1);
    // Board.
    p.fillRect(QRect(12, 5, 14, 15), QColor(176, 120, 58));
    p.setPen(QColor(96, 60, 24));
    p.drawRect(QRect(12, 5, 13, 14));
    // Sheet of paper with lines of text.
    p.fillRect(QRect(14, 8, 10, 10), Qt::white);
    p.setPen(QColor(120, 120, 120));
    for (int y : {10, 12, 14, 16})
        p.drawLine(15, y, y == 16 ? 19 : 22, y);
    // Clip.
    p.fillRect(QRect(16, 3, 6, 4), QColor(150, 150, 150));
    p.setPen(QColor(70, 70, 70));
    p.drawRect(QRect(16, 3, 5, 3));
    p.fillRect(QRect(18, 2, 2, 1), QColor(70, 70, 70));
    return image;
}

QImage disabledFrom(const QImage& picture) {
    // Flat grey shape with a white relief, as disabled pictures usually look.
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(SeeThrough);
    auto opaque = [&](int x, int y) {
        return picture.valid(x, y) && picture.pixelColor(x, y) != SeeThrough;
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!opaque(x, y) && opaque(x - 1, y - 1))
                image.setPixelColor(x, y, Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!opaque(x, y))
                continue;
            const int grey = qGray(picture.pixel(x, y));
            image.setPixelColor(x, y, grey < 200 ? QColor(128, 128, 128) : QColor(200, 200, 200));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QImage normal = drawClipboard();
    const bool saved = normal.save(folder + QStringLiteral("/paste.png")) &&
                       disabledFrom(normal).save(folder + QStringLiteral("/paste_disabled.png"));
    return saved ? 0 : 1;
}
