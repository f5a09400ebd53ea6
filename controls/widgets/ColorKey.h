#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

// Whether a picture pixel is see-through: it has the key colour, or no opacity.
bool isKeyPixel(QRgb pixel, QRgb key);

// Copies source onto destination at topLeft, leaving destination pixels
// unchanged wherever the source pixel is a key pixel.
void blitTransparent(QImage& destination, const QImage& source, QPoint topLeft, const QColor& key);

// Paints every source pixel that differs from the source's top-left pixel in
// one colour: the picture's silhouette.
void paintSilhouette(QImage& destination, const QImage& source, QPoint topLeft,
                     const QColor& colour);

// The area of a picture that is not key-coloured, for shaping a widget.
QRegion opaqueRegion(const QImage& picture, const QColor& key);

// Dotted rectangle drawn by inverting every other pixel of its outline;
// right and bottom are exclusive, as for a focus rectangle.
void invertDottedRect(QImage& image, int left, int top, int right, int bottom);
