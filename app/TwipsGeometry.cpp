/*
 * Places a widget in twips and reads its place back in twips. set converts the rectangle to pixels
 * for the widget and also stores the exact twips under a widget property. get returns that stored
 * rectangle only while converting it still gives the widget's current pixel geometry; otherwise it
 * converts the pixel geometry back to twips.
 */
#include "app/TwipsGeometry.h"

#include "controls/widgets/Twips.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr char keptProperty[] = "varnoltTwips";

QRect toPixels(const QWidget& w, const PanelRect& r) {
    const auto px = [&w](int twips) { return Twips::toPixels(twips, w); };
    return QRect(px(r.left), px(r.top), px(r.width), px(r.height));
}

} // namespace

namespace TwipsGeometry {

void set(QWidget& widget, const PanelRect& twips) {
    widget.setGeometry(toPixels(widget, twips));
    widget.setProperty(keptProperty, QRect(twips.left, twips.top, twips.width, twips.height));
}

PanelRect get(const QWidget& widget) {
    const QVariant kept = widget.property(keptProperty);
    if (kept.isValid()) {
        const QRect r = kept.toRect();
        const PanelRect twips{r.x(), r.y(), r.width(), r.height()};
        // A widget moved or resized since set no longer matches, so its stored twips are dropped
        // for the converted pixels.
        if (toPixels(widget, twips) == widget.geometry())
            return twips;
    }
    const QRect g = widget.geometry();
    const auto tw = [&widget](int px) { return int(Twips::fromPixels(px, widget)); };
    return PanelRect{tw(g.x()), tw(g.y()), tw(g.width()), tw(g.height())};
}

} // namespace TwipsGeometry
