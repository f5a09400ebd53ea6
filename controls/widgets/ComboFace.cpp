/*
 * Builds the 15 by 19 pixel picture of the drop-down button for each ComboFace. coloursOf picks
 * the edge, fill and dot colours, and comboFaceImage paints them as a one-pixel border and the
 * arrow dots over the fill.
 */
#include "controls/widgets/ComboFace.h"

#include <QColor>

namespace {

struct FaceColours {
    QColor top, side, bottom, fill, dots;
};

// Hover and Pressed keep Normal's edges and change only the fill, while Disabled greys the edges
// and fades the dots toward the fill. Normal breaks to the return after the switch, which also
// serves any other value.
FaceColours coloursOf(ComboFace face) {
    const QColor side(138, 132, 120);
    const QColor top(136, 133, 118);
    const QColor bottom(136, 132, 120);
    switch (face) {
    case ComboFace::Disabled: {
        const QColor grey(192, 192, 192);
        return {grey, grey, grey, QColor(224, 224, 224), QColor(212, 208, 200)};
    }
    case ComboFace::Hover:
        return {top, side, bottom, QColor(239, 234, 222), Qt::black};
    case ComboFace::Pressed:
        return {top, side, bottom, QColor(204, 198, 183), Qt::black};
    case ComboFace::Normal:
        break;
    }
    return {top, side, bottom, QColor(223, 217, 203), Qt::black};
}

} // namespace

QImage comboFaceImage(ComboFace face) {
    const FaceColours c = coloursOf(face);
    QImage image(ComboFaceWidth, ComboFaceHeight, QImage::Format_RGB32);
    image.fill(c.fill);
    for (int y = 0; y < ComboFaceHeight; ++y) {
        image.setPixelColor(0, y, c.side);
        image.setPixelColor(ComboFaceWidth - 1, y, c.side);
    }
    // The top and bottom rows are drawn after the side columns, so the four corner pixels end up
    // in the top and bottom colours, not the side colour.
    for (int x = 0; x < ComboFaceWidth; ++x) {
        image.setPixelColor(x, 0, c.top);
        image.setPixelColor(x, ComboFaceHeight - 1, c.bottom);
    }
    // The three-dot arrow mark.
    for (int x : {4, 7, 10})
        for (int y : {11, 12})
            image.setPixelColor(x, y, c.dots);
    return image;
}
