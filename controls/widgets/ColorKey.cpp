/*
 * Pixel-level helpers on QImage for colour-keyed pictures: transparent copying, silhouettes, shape
 * regions and an inverted dotted focus outline.
 */
#include "controls/widgets/ColorKey.h"

#include <QSet>

bool isKeyPixel(QRgb pixel, QRgb key) {
    // RGB_MASK drops the alpha byte, so the key match compares colour only; any pixel with alpha 0
    // counts as a key pixel whatever its colour.
    return qAlpha(pixel) == 0 || (pixel & RGB_MASK) == (key & RGB_MASK);
}

void blitTransparent(QImage& destination, const QImage& source, QPoint topLeft, const QColor& key) {
    // Converting to ARGB32 makes pixel() return the alpha that isKeyPixel tests.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    // The intersection clips the copy to the destination, so parts of the source that fall off its
    // edges are skipped.
    const QRect target = QRect(topLeft, src.size()) & destination.rect();
    const QRgb keyRgb = key.rgb();
    for (int y = target.top(); y <= target.bottom(); ++y) {
        for (int x = target.left(); x <= target.right(); ++x) {
            const QRgb pixel = src.pixel(x - topLeft.x(), y - topLeft.y());
            if (!isKeyPixel(pixel, keyRgb))
                destination.setPixel(x, y, pixel | 0xff000000u);
        }
    }
}

void paintSilhouette(QImage& destination, const QImage& source, QPoint topLeft,
                     const QColor& colour) {
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    // A null source has no corner pixel to read, so nothing is painted.
    if (src.isNull())
        return;
    // The top-left pixel is treated as the background; no key colour is used here.
    const QRgb corner = src.pixel(0, 0);
    const QRect target = QRect(topLeft, src.size()) & destination.rect();
    for (int y = target.top(); y <= target.bottom(); ++y)
        for (int x = target.left(); x <= target.right(); ++x)
            if (src.pixel(x - topLeft.x(), y - topLeft.y()) != corner)
                destination.setPixelColor(x, y, colour);
}

QRegion opaqueRegion(const QImage& picture, const QColor& key) {
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = key.rgb();
    QRegion region;
    for (int y = 0; y < src.height(); ++y) {
        int x = 0;
        while (x < src.width()) {
            // Each row is split into runs of opaque pixels, and each run adds one rectangle one
            // pixel high. Example: key, key, opaque, opaque, key adds QRect(2, y, 2, 1).
            while (x < src.width() && isKeyPixel(src.pixel(x, y), keyRgb))
                ++x;
            const int runStart = x;
            while (x < src.width() && !isKeyPixel(src.pixel(x, y), keyRgb))
                ++x;
            if (x > runStart)
                region += QRect(runStart, y, x - runStart, 1);
        }
    }
    return region;
}

void invertDottedRect(QImage& image, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    // A set holds each outline pixel once, so corners and one-pixel-wide outlines are not inverted
    // twice, which would restore them.
    QSet<QPair<int, int>> outline;
    for (int x = left; x < right; ++x) {
        outline.insert({x, top});
        outline.insert({x, bottom - 1});
    }
    for (int y = top; y < bottom; ++y) {
        outline.insert({left, y});
        outline.insert({right - 1, y});
    }
    for (const auto& [x, y] : outline) {
        // Only pixels with even x + y are inverted, which gives the dotted pattern; for example
        // (0,0) is inverted and (1,0) is left alone.
        if ((x + y) % 2 != 0 || !image.valid(x, y))
            continue;
        // XOR with RGB_MASK inverts the colour and keeps the alpha.
        image.setPixel(x, y, image.pixel(x, y) ^ RGB_MASK);
    }
}
