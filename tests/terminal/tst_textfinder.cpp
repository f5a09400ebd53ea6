/*
 * Checks TextFinder's search over terminal text through one data table. Each row gives a text, a
 * pattern, whether the pattern is hex bytes, and the expected hits as half-open [from, to) spans.
 * The test compares the whole-text hit list, then walks the same hits one at a time with next()
 * and previous().
 */
#include "terminal/TextFinder.h"

#include <QtTest>

using Hits = QList<QPair<qsizetype, qsizetype>>;

namespace {

// Collects what hitsIn() reports over the whole text, from 0 to its size, as a list that QCOMPARE
// can print.
Hits allHits(const TextFinder& finder, const QString& text) {
    Hits hits;
    for (const auto& [from, to] : finder.hitsIn(text, 0, text.size()))
        hits.append({from, to});
    return hits;
}

} // namespace

class TestTextFinder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsEveryHit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<Hits>("hits");
        // Byte offsets: 01 03 sits at 0..5, again at 13..18, and split over a line break at
        // 26..32, where the span ends after the last digit.
        const QString packets = QStringLiteral("01 03 00 0A \n01 03 \n10 30 01 \n03 ");
        QTest::newRow("bytes with blanks")
            << packets << "01 03" << true << Hits{{0, 5}, {13, 18}, {26, 32}};
        QTest::newRow("bytes without blanks, across a line break")
            << packets << "0103" << true << Hits{{0, 5}, {13, 18}, {26, 32}};
        QTest::newRow("lower-case digits") << packets << "0a01" << true << Hits{{9, 15}};
        // The 03 inside X03 starts in the middle of a token, so only the one at 4..6 counts.
        QTest::newRow("only whole bytes")
            << QStringLiteral("X03 03 ") << "03" << true << Hits{{4, 6}};
        QTest::newRow("half a byte finds nothing") << packets << "010" << true << Hits{};
        QTest::newRow("not hex finds nothing") << packets << "0G" << true << Hits{};
        QTest::newRow("text, any case")
            << QStringLiteral("OK ok\nOk") << "ok" << false << Hits{{0, 2}, {3, 5}, {6, 8}};
        QTest::newRow("text inside words")
            << QStringLiteral("abcabc") << "bc" << false << Hits{{1, 3}, {4, 6}};
        // The blank in the pattern also matches the line break, which gives 8..14 over temp, the
        // newline and 2.
        QTest::newRow("text blank across a line break")
            << QStringLiteral("temp 21\ntemp\n22") << "temp 2" << false << Hits{{0, 6}, {8, 14}};
        QTest::newRow("overlapping hits")
            << QStringLiteral("aaa") << "aa" << false << Hits{{0, 2}, {1, 3}};
        QTest::newRow("empty pattern") << QStringLiteral("abc") << "" << false << Hits{};
    }
    void findsEveryHit() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, bytes);
        QFETCH(Hits, hits);
        TextFinder finder;
        finder.setPattern(pattern, bytes);
        QCOMPARE(allHits(finder, text), hits);
        // Forward from each hit gives the next one, backward the one before.
        for (qsizetype i = 0; i < hits.size(); ++i) {
            // Searching from one past the previous hit's start must land on hit i. This keeps
            // overlapping hits such as aa at 0 and at 1 apart.
            const auto next = finder.next(text, i == 0 ? 0 : hits[i - 1].first + 1);
            QCOMPARE(next.first, hits[i].first);
            QCOMPARE(next.second, hits[i].second);
            // Searching back from the next hit's start, or from the end of the text, must give hit
            // i.
            const auto previous =
                finder.previous(text, i + 1 < hits.size() ? hits[i + 1].first : text.size());
            QCOMPARE(previous.first, hits[i].first);
        }
        // Past the last hit, or from 0 when there are none, next() reports no hit as -1.
        QCOMPARE(finder.next(text, hits.isEmpty() ? 0 : hits.last().first + 1).first, -1);
    }
};

QTEST_GUILESS_MAIN(TestTextFinder)
#include "tst_textfinder.moc"
