#include "terminal/widgets/RowGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>

void RowGlyphs::setFont(const QFont& font) {
    raw_ = QRawFont::fromFont(font);
    glyphs_.fill(0);
    if (!raw_.isValid())
        return;
    // The table holds no surrogates, so the font gives one glyph per character
    // (0 for one it lacks).
    QString table(qsizetype(kTableSize), Qt::Uninitialized);
    for (std::size_t c = 0; c < kTableSize; ++c)
        table[qsizetype(c)] = QChar(char16_t(c));
    const QList<quint32> glyphs = raw_.glyphIndexesForString(table);
    if (std::size_t(glyphs.size()) == kTableSize)
        std::copy(glyphs.cbegin(), glyphs.cend(), glyphs_.begin());
}

void RowGlyphs::draw(QPainter& painter, const QPointF& origin, QStringView text,
                     const TerminalRows& rows) const {
    QVarLengthArray<quint32, 256> glyphs;
    QVarLengthArray<QPointF, 256> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const quint32 glyph = c < kTableSize ? glyphs_[c] : 0;
        if (glyph == 0) {
            painter.drawText(origin, text.toString());
            return;
        }
        // A blank leaves no ink; a third of hex byte text is blanks, each a
        // glyph look-up and a blit of nothing.
        if (c != u' ') {
            glyphs.append(glyph);
            positions.append(QPointF(x, 0));
        }
        x += rows.advance(text[i]);
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setRawData(glyphs.constData(), positions.constData(), int(glyphs.size()));
    painter.drawGlyphRun(origin, run);
}
