#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where ButSam puts its picture. In the frame look the picture keeps 6 pixels
// from the left and, when it would come within 5 pixels of the top, starts 6
// from the top; in the skin look it starts at the left edge and never above
// the top. Pressed, it moves one pixel right and down.
QPoint buttonPicturePosition(QSize surface, QSize picture, bool skinLook, bool down, QPoint offset);

// Top-left of the caption text. It is centred between the picture's right
// edge and the button's right edge when a picture is shown, else on the whole
// width; pressed, it moves one pixel right and down. hasPicture tells whether
// the button has a picture at all (which cancels the picture's own shift).
QPoint buttonCaptionPosition(QSize surface, QSize text, const QRect& shownPicture, bool down,
                             bool hasPicture);
