#include "terminal/TerminalLines.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Hex byte text of `count` bytes counting up from `first`.
QString hexBytes(int count, int first = 0) {
    QString s;
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("%1 ").arg((first + i) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

} // namespace

class TestTerminalLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each line keeps the origin of the append that gave it its first
    // character, through trims and edits, stamp for stamp.
    void originsStayWithTheirLines_data() {
        QTest::addColumn<int>("trimmed");
        QTest::addColumn<bool>("edit");
        QTest::newRow("kept") << 0 << false;
        QTest::newRow("oldest lines trimmed") << 3 << false;
        QTest::newRow("all but the open line trimmed") << 9 << false;
        QTest::newRow("an edit joining two lines") << 0 << true;
    }
    void originsStayWithTheirLines() {
        QFETCH(int, trimmed);
        QFETCH(bool, edit);
        TerminalLines lines;
        // Line i holds "L<i>", its first half appended with stamp 100 + i and
        // its second with a later one, which the line must not take.
        for (int i = 0; i < 10; ++i) {
            const auto direction = i % 3 == 1 ? LineDirection::Sent : LineDirection::Received;
            lines.append(QStringLiteral("L"), LineOrigin{100 + i, direction});
            lines.append(QStringLiteral("%1\n").arg(i), LineOrigin{900, LineDirection::OtherPort});
        }
        if (trimmed > 0)
            lines.trim(trimmed);
        QList<int> removed;
        if (edit) {
            // The break between L2 and L3 goes: L3's origin goes with it.
            const qsizetype breakAt = lines.lineStart(3) - 1;
            lines.replace(breakAt, breakAt + 1, QStringLiteral("-"));
            removed << 3;
        }
        int line = 0;
        for (int i = trimmed; i < 10; ++i) {
            if (removed.contains(i))
                continue;
            QCOMPARE(lines.origin(line).stampUs, qint64(100 + i));
            QCOMPARE(lines.origin(line).direction,
                     i % 3 == 1 ? LineDirection::Sent : LineDirection::Received);
            ++line;
        }
        QCOMPARE(lines.lines(), line + 1);
        // The open empty line takes the origin of its first character.
        lines.append(QStringLiteral("x"), LineOrigin{5000, LineDirection::OtherPort});
        QCOMPARE(lines.origin(line).stampUs, qint64(5000));
    }

    void linesAreCountedPerStartedWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("counted");
        constexpr int w = TerminalLines::kCharsPerLine;
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("one break") << QStringLiteral("A\n") << 2;
        QTest::newRow("exactly one width") << QString(w, u'x') << 1;
        QTest::newRow("one past the width") << QString(w + 1, u'x') << 2;
        QTest::newRow("long line and short ones")
            << QString(3 * w, u'x') + QStringLiteral("\nA\nB") << 5;
    }
    void linesAreCountedPerStartedWidth() {
        QFETCH(QString, text);
        QFETCH(int, counted);
        TerminalLines oneGo;
        oneGo.append(text);
        QCOMPARE(oneGo.countedLines(), counted);
        // The same text in pieces of every size counts the same.
        TerminalLines pieces;
        for (qsizetype i = 0; i < text.size(); i += 7)
            pieces.append(QStringView(text).mid(i, 7));
        QCOMPARE(pieces.countedLines(), counted);
        QCOMPARE(pieces.text(), text);
    }

    // A trim that ends inside a long line starts the rest at a whole hex byte
    // or a whole character, whatever the width of a counted line.
    void trimKeepsWholeUnits_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("trimLines");
        QTest::addColumn<QString>("startsWith");
        constexpr int w = TerminalLines::kCharsPerLine;
        const QString hex = hexBytes(600);
        // Byte k starts at 3k; the cut at w, 2w falls inside a byte.
        QTest::newRow("hex, one width") << hex << 1 << hexBytes(3, (w + 2) / 3);
        QTest::newRow("hex, two widths") << hex << 2 << hexBytes(3, (2 * w + 2) / 3);
        QTest::newRow("hex after a text prefix")
            << QString(QStringLiteral("ab") + hex) << 1 << hexBytes(3, (w - 2 + 2) / 3);
        QString pair = QString(w - 1, u'x') + QString::fromUtf8("\U0001F600") + QString(w, u'y');
        QTest::newRow("surrogate pair") << pair << 1 << QString(3, u'y');
        QTest::newRow("plain text cut exactly")
            << QString(w, u'x') + QString(w, u'y') << 1 << QString(w, u'y');
        QTest::newRow("text with blanks cut exactly")
            << QString(w - 1, u'x') + QStringLiteral(" zq r") << 1 << QStringLiteral("zq r");
    }
    void trimKeepsWholeUnits() {
        QFETCH(QString, line);
        QFETCH(int, trimLines);
        QFETCH(QString, startsWith);
        TerminalLines lines;
        lines.append(QString(line + QStringLiteral("\nnext")));
        const QString before = lines.text();
        const qsizetype removed = lines.trim(trimLines);
        QVERIFY2(lines.text().startsWith(startsWith), qPrintable(lines.text().left(20)));
        QCOMPARE(before.mid(removed), lines.text());
        QCOMPARE(lines.countedLines(),
                 TerminalLines::countedLinesOf(lines.text().indexOf(u'\n')) + 1);
    }

    // Each line's start and length follow appends in pieces, trims and edits,
    // so that a view can find any line without scanning the text.
    void linesAreFoundByStart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("trimLines");
        QTest::addColumn<int>("editFrom");
        QTest::addColumn<int>("editTo");
        QTest::addColumn<QString>("edit");
        QTest::newRow("short lines, no trim") << QStringLiteral("A\nBC\n\nD") << 0 << 1 << 1 << "x";
        QTest::newRow("trim of whole lines")
            << QStringLiteral("A\nBC\n\nD\nEF") << 2 << 0 << 1 << "\n";
        QTest::newRow("trim inside a long line")
            << QString(3 * 256, u'y') + QStringLiteral("\nA\nB") << 1 << 2 << 5 << QString();
        QTest::newRow("edit joins lines") << QStringLiteral("A\nB\nC") << 0 << 1 << 4 << "-";
        QTest::newRow("empty") << QString() << 0 << 0 << 0 << "\n\n";
    }
    void linesAreFoundByStart() {
        QFETCH(QString, text);
        QFETCH(int, trimLines);
        QFETCH(int, editFrom);
        QFETCH(int, editTo);
        QFETCH(QString, edit);
        const auto check = [](const TerminalLines& lines) {
            const QStringList expected = lines.text().split(u'\n');
            QCOMPARE(lines.lines(), expected.size());
            for (int i = 0; i < lines.lines(); ++i) {
                QCOMPARE(lines.text().mid(lines.lineStart(i), lines.lineLength(i)), expected[i]);
                QCOMPARE(lines.lineAt(lines.lineStart(i)), i);
                QCOMPARE(lines.lineAt(lines.lineStart(i) + lines.lineLength(i)), i);
            }
        };
        TerminalLines lines;
        for (qsizetype i = 0; i < text.size(); i += 3)
            lines.append(QStringView(text).mid(i, 3));
        check(lines);
        if (trimLines > 0)
            lines.trim(trimLines);
        check(lines);
        const QString before = lines.text();
        lines.replace(editFrom, editTo, edit);
        QCOMPARE(lines.text(), QString(before).replace(editFrom, editTo - editFrom, edit));
        check(lines);
        lines.append(QStringLiteral("\nZ"));
        check(lines);
    }

    void trimOfEverythingEmpties() {
        TerminalLines lines;
        lines.append(QStringLiteral("A\nB\nC"));
        QCOMPARE(lines.trim(2), 4);
        QCOMPARE(lines.text(), QStringLiteral("C"));
        QCOMPARE(lines.trim(5), 1);
        QCOMPARE(lines.text(), QString());
        QCOMPARE(lines.countedLines(), 1);
    }
};

QTEST_APPLESS_MAIN(TestTerminalLines)
#include "tst_terminallines.moc"
