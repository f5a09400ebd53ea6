/*
 * Checks that RowGlyphs draws a row of text pixel for pixel the same as QPainter::drawText does.
 * The data rows cover hex bytes, ASCII, Cyrillic, control pictures, a script the font may lack, a
 * surrogate pair, blanks and an empty string. For each row the test paints the text twice into
 * separate white 400x30 images with the same font and origin. The first painting uses drawText.
 * The second uses RowGlyphs::draw, with a TerminalRows set to that same font. The two images are
 * then compared.
 */
#include "terminal/widgets/RowGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <functional>

// A row painted from the looked-up glyphs looks exactly as the same text
// painted by QPainter, whatever the text holds.
class TestRowGlyphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paintsAsTheTextWouldBePainted_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("hex bytes") << QStringLiteral("01 03 00 0A FF 7E C8 ");
        QTest::newRow("ASCII") << QStringLiteral("Hello, world! ~{}|[]\\^_`");
        QTest::newRow("Cyrillic") << QStringLiteral("Привет, мир! Ёё");
        QTest::newRow("control pictures, past the table") << QStringLiteral("A\u2400B\u241bC");
        QTest::newRow("a script the font lacks") << QStringLiteral("x\u4e2d\u6587y");
        QTest::newRow("a surrogate pair") << QStringLiteral("a\U0001F600b");
        QTest::newRow("blanks only") << QStringLiteral("   ");
        QTest::newRow("empty") << QString();
    }
    void paintsAsTheTextWouldBePainted() {
        QFETCH(QString, text);
        QFont font(QStringLiteral("Courier New"), 10);
        font.setStyleHint(QFont::TypeWriter);
        font.setStyleStrategy(QFont::PreferNoShaping);
        RowGlyphs glyphs;
        glyphs.setFont(font);
        TerminalRows rows;
        rows.setFont(font);
        // Each call paints into its own freshly filled image, so neither painting can leave pixels
        // in the other's result.
        const auto paint = [&](const std::function<void(QPainter&)>& draw) {
            QImage image(400, 30, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            draw(painter);
            return image;
        };
        // The half-pixel x puts both paintings off the pixel grid, so the glyph path must place
        // text at the same fractional origin as drawText.
        const QPointF origin(4.5, 20);
        const QImage asText = paint([&](QPainter& p) { p.drawText(origin, text); });
        const QImage asGlyphs = paint([&](QPainter& p) { glyphs.draw(p, origin, text, rows); });
        // QImage comparison is exact pixel by pixel, so a single differing pixel fails the row.
        QCOMPARE(asGlyphs, asText);
    }
};

QTEST_MAIN(TestRowGlyphs)
#include "tst_rowglyphs.moc"
