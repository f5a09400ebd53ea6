#pragma once

#include <QProxyStyle>

// Paints scroll bars exactly as the application's style does, but in bands of
// fewer rows than the raster engine hands to its thread pool. The style fills
// a vertical bar's groove with a gradient, one span per row; a fill of more
// than about a hundred spans wakes the pool's threads, and a terminal's bar is
// repainted every frame while data arrives.
class ScrollBarStyle : public QProxyStyle {
public:
    // One instance for the application's lifetime.
    static ScrollBarStyle* instance();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    // A bar paints every pixel of its own, so nothing under it is painted again
    // when the bar changes (it does at every frame of a terminal taking data).
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    // Rows per band: below the raster engine's threshold of 96 spans.
    static constexpr int kBandRows = 64;

private:
    ScrollBarStyle() = default;
};
