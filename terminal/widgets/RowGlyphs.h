#pragma once

#include "terminal/widgets/TerminalRows.h"

#include <QPointF>
#include <QRawFont>
#include <QStringView>

#include <array>

class QFont;
class QPainter;

// The terminal font's glyphs, looked up once per character, so that a row of
// received text is painted as one glyph run: no itemizing or shaping for every
// row of every frame. The glyphs stand where the rows' layout puts the
// characters. Characters the font itself lacks (shown from a fallback font)
// and characters past the table are painted as text, as before.
class RowGlyphs {
public:
    void setFont(const QFont& font);
    // Paints `text` (no tabs) from `origin`: its left end at the first
    // character, its height at the baseline, each character `rows`' advance
    // after the one before.
    void draw(QPainter& painter, const QPointF& origin, QStringView text,
              const TerminalRows& rows) const;

private:
    static constexpr std::size_t kTableSize = 0x500;

    QRawFont raw_;
    std::array<quint32, kTableSize> glyphs_{};
};
