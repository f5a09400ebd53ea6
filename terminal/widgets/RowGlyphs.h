#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QStringView>

#include <array>

class QPainter;

// The terminal font's glyphs and advances, looked up once per character, so
// that a row of received text is painted as one glyph run: no itemizing or
// shaping for every row of every frame. Characters the font itself lacks
// (shown from a fallback font) and characters past the table are painted as
// text, as before.
class RowGlyphs {
public:
    void setFont(const QFont& font);
    // Paints `text` (no tabs) from `origin`: its left end at the first
    // character, its height at the baseline.
    void draw(QPainter& painter, const QPointF& origin, QStringView text) const;

private:
    static constexpr std::size_t kTableSize = 0x500;

    QFont font_;
    QRawFont raw_;
    std::array<quint32, kTableSize> glyphs_{};
    std::array<qreal, kTableSize> advances_{};
};
