#include "app/PasteIcon.h"

#include <QPainter>

QImage pasteIcon() {
    // The paste buttons draw their picture shifted 9 pixels left and 3 up,
    // so the clipboard sits 12 right and 4 down on a canvas of the buttons'
    // key colour, which stays transparent.
    QImage image(30, 24, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter p(&image);
    p.translate(12, 4);
    p.setPen(QColor(96, 64, 32));
    p.setBrush(QColor(176, 128, 64));
    p.drawRect(0, 1, 11, 14);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(3, 0, 5, 3);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::white);
    p.drawRect(5, 5, 8, 10);
    p.setPen(QColor(0, 0, 128));
    for (int y = 8; y <= 12; y += 2)
        p.drawLine(7, y, 11, y);
    return image;
}
