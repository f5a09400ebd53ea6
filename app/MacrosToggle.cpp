/*
 * Moves the toggle bar between two Tops and shows the macros panel only at the shown one. An event
 * filter on the bar turns a completed left click into a toggle, then stores the new Top and lays
 * the window out again.
 */
#include "app/MacrosToggle.h"

#include "app/MainControls.h"
#include "app/TwipsGeometry.h"

#include "app/MainLayoutApply.h"
#include "app/WindowContext.h"
#include "settings/SettingKeys.h"

#include <QFrame>
#include <QMouseEvent>

namespace {

// A click is a left press and release both on the bar.
class BarClick : public QObject {
public:
    BarClick(QWidget* bar, WindowContext& ctx) : QObject(bar), ctx_(ctx) {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* bar = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress) {
            // Only a left press arms the click; any other press disarms it, so a right press
            // followed by a left release does nothing.
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease && pressed_) {
            pressed_ = false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must also land inside the bar, so dragging off the bar before releasing
            // cancels the click.
            if (mouse->button() == Qt::LeftButton &&
                bar->rect().contains(mouse->position().toPoint()))
                click();
        }
        // Returning false lets the bar still receive every mouse event itself.
        return false;
    }

private:
    void click() {
        // Toggles first so the value stored is the new Top, then lays out with the bar already
        // moved.
        const int top = MacrosToggle::toggle(ctx_.ui);
        ctx_.settings.write(Keys::PictMacrosBar, QString::number(top));
        MainLayoutApply::run(ctx_.form, ctx_.ui);
    }

    WindowContext& ctx_;
    bool pressed_ = false;
};

} // namespace

namespace MacrosToggle {

void placeBar(MainControls& c, int top) {
    QFrame* bar = c.pct_mn_1;
    PanelRect place = TwipsGeometry::get(*bar);
    place.left = barLeft;
    place.top = top;
    TwipsGeometry::set(*bar, place);
    c.pict_7->setVisible(top == shownTop);
    // raise() keeps the bar above its siblings where they overlap.
    bar->raise();
}

int barTop(const MainControls& c) {
    return TwipsGeometry::get(*c.pct_mn_1).top;
}

int toggle(MainControls& c) {
    const int top = nextTop(barTop(c));
    placeBar(c, top);
    return top;
}

void handleClicks(WindowContext& ctx) {
    // The filter is a child of the bar, so it is deleted with the bar and needs no owner here.
    new BarClick(ctx.ui.pct_mn_1, ctx);
}

} // namespace MacrosToggle
