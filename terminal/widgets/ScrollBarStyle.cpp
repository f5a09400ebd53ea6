/*
 * Draws scroll bars through the proxied style in horizontal bands of kBandRows rows, each rendered
 * into an offscreen image and copied onto the bar, while every other control goes straight to the
 * base style. A single instance parented to the application object serves all bars. Polishing
 * marks scroll bars as painting opaquely, and unpolishing clears that before the base style's own
 * unpolish.
 */
#include "terminal/widgets/ScrollBarStyle.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

#include <algorithm>

ScrollBarStyle* ScrollBarStyle::instance() {
    // Created on the first call only; from then on the application object owns it as a child.
    static ScrollBarStyle* style = [] {
        auto* s = new ScrollBarStyle;
        s->setParent(QCoreApplication::instance());
        return s;
    }();
    return style;
}

// Each band is painted on an image of its own rows, so no fill inside the
// style can be taller than the band, whatever clipping the style sets itself.
void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    if (control != CC_ScrollBar || !painter) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The bar is opaque: whatever the style leaves unpainted shows the window colour.
    painter->fillRect(option->rect, option->palette.window());
    // A bar no taller than one band, or a painter with no device, is painted directly.
    if (!painter->device() || option->rect.height() <= kBandRows) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect area = option->rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Sized in device pixels, with the ratio set so the style paints in logical coordinates: a bar
    // 16 wide at ratio 2 gives a 32×128 image.
    QImage band(QSize(area.width(), kBandRows) * ratio, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        band.fill(Qt::transparent);
        {
            QPainter bandPainter(&band);
            // Shifts the band's rows to the image's origin, so of the whole bar the style paints,
            // only rows top to top+kBandRows-1 land in the image.
            bandPainter.translate(-area.left(), -top);
            bandPainter.setRenderHints(painter->renderHints());
            QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        }
        // The last band may be shorter: for a bar of rows 0 to 149, bands start at 0, 64 and 128,
        // and the last copies min(64, 150-128) = 22 rows.
        const int rows = std::min(kBandRows, area.bottom() + 1 - top);
        painter->drawImage(QRect(area.left(), top, area.width(), rows), band,
                           QRect(QPoint(0, 0), QSize(area.width(), rows) * ratio));
    }
}

void ScrollBarStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void ScrollBarStyle::unpolish(QWidget* widget) {
    // Cleared before the base unpolish, the reverse of the order in polish.
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    QProxyStyle::unpolish(widget);
}
