#pragma once

#include <QImage>

// The 31 x 21 clipboard pictures of the paste buttons. Blue (0,0,255), the
// button's default TransparentColor, marks the see-through pixels.
QImage pastePicture();
QImage pastePictureDisabled();
