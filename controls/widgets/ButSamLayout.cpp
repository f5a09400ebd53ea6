/*
 * Pure layout arithmetic that places ButSam's picture and caption inside a surface of a given
 * size.
 */
#include "controls/widgets/ButSamLayout.h"

#include <algorithm>

QPoint buttonPicturePosition(QSize surface, QSize picture, bool skinLook, bool down,
                             QPoint offset) {
    int x = 0;
    int y = surface.height() / 2 - picture.height() / 2;
    if (skinLook) {
        y = std::max(y, 0);
    } else {
        x = 6;
        // Example: a 24-pixel-high frame-look button with a 16-pixel picture gives y = 12 - 8 = 4,
        // which becomes 6; pressed, the picture lands at (7, 7).
        if (y <= 5)
            y = 6;
    }
    const int shift = down ? 1 : 0;
    return {x + shift + offset.x(), y + shift + offset.y()};
}

QPoint buttonCaptionPosition(QSize surface, QSize text, const QRect& shownPicture, bool down,
                             bool hasPicture) {
    const int x0 = down && hasPicture ? -1 : 0;
    int x = 0;
    // Example: width 80, text 30, picture left 6 and width 16, not pressed: (80 + 22) / 2 - 15 =
    // 36.
    if (!shownPicture.isNull())
        x = (surface.width() + (x0 + shownPicture.left() + shownPicture.width())) / 2 -
            text.width() / 2;
    else
        x = x0 + surface.width() / 2 - text.width() / 2;
    int y = surface.height() / 2 - text.height() / 2;
    if (down) {
        ++x;
        ++y;
    }
    return {x, y};
}
