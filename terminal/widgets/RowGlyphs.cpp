#include "terminal/widgets/RowGlyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>

void RowGlyphs::setFont(const QFont& font) {
    font_ = font;
    raw_ = QRawFont::fromFont(font);
    const QFontMetricsF metrics(font);
    for (std::size_t c = 0; c < kTableSize; ++c) {
        const QChar ch{char16_t(c)};
        const QList<quint32> glyph =
            raw_.isValid() ? raw_.glyphIndexesForString(QString(ch)) : QList<quint32>();
        glyphs_[c] = glyph.size() == 1 ? glyph.first() : 0;
        advances_[c] = metrics.horizontalAdvance(ch);
    }
}

void RowGlyphs::draw(QPainter& painter, const QPointF& origin, QStringView text) const {
    QVarLengthArray<quint32, 256> glyphs(text.size());
    QVarLengthArray<QPointF, 256> positions(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const quint32 glyph = c < kTableSize ? glyphs_[c] : 0;
        if (glyph == 0) {
            painter.drawText(origin, text.toString());
            return;
        }
        glyphs[i] = glyph;
        positions[i] = QPointF(x, 0);
        x += advances_[c];
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setRawData(glyphs.constData(), positions.constData(), int(glyphs.size()));
    painter.drawGlyphRun(origin, run);
}
