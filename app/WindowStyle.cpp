/*
 * Installs a proxy over the current desktop style that sets the gap between a radio button or
 * check box indicator and its caption to 3 pixels; every other metric comes from the wrapped
 * style.
 */
#include "app/WindowStyle.h"

#include <QApplication>
#include <QProxyStyle>

namespace {

// The gap between an indicator and its caption on Windows.
constexpr int captionGap = 3;

class CaptionGapStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_RadioButtonLabelSpacing || metric == PM_CheckBoxLabelSpacing)
            return captionGap;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

namespace WindowStyle {

void install() {
    // A proxy already in place returns early, so repeated calls do not stack wrappers.
    if (dynamic_cast<CaptionGapStyle*>(QApplication::style()))
        return;
    // The proxy is created from the current style's name, so it wraps a new style of the same
    // kind.
    QApplication::setStyle(new CaptionGapStyle(QApplication::style()->name()));
}

} // namespace WindowStyle
