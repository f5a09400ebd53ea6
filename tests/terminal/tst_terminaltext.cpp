/*
 * Tests TerminalText::toShown, which turns received text into shown text, and fromShown, which
 * turns shown text back. CR LF, a lone CR and a lone LF each become one "\n", and control
 * characters become visible symbols. A CR at the end of one piece is held in a pendingCr flag that
 * the caller keeps between calls, so a CR LF split over two pieces still makes one break.
 */
#include "terminal/TerminalText.h"

#include <QtTest>

class TestTerminalText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void receivedTextIsShown_data() {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("shown");
        // Only a CR followed by LF is one line end; LF CR and CR CR LF each give two.
        QTest::newRow("CR LF") << QStringLiteral("A\r\nB") << QStringLiteral("A\nB");
        QTest::newRow("lone LF") << QStringLiteral("A\nB") << QStringLiteral("A\nB");
        QTest::newRow("lone CR") << QStringLiteral("A\rB") << QStringLiteral("A\nB");
        QTest::newRow("LF CR is two ends") << QStringLiteral("A\n\rB") << QStringLiteral("A\n\nB");
        QTest::newRow("CR CR LF") << QStringLiteral("A\r\r\nB") << QStringLiteral("A\n\nB");
        QTest::newRow("zero byte")
            << QString(QStringLiteral("A%1B")).arg(QChar(0)) << QString::fromUtf8("A\u2400B");
        QTest::newRow("escape and bell")
            << QStringLiteral("\x1b[0m\x07") << QString::fromUtf8("\u241b[0m\u2407");
        QTest::newRow("delete") << QStringLiteral("\x7f") << QString::fromUtf8("\u2421");
        QTest::newRow("tab stays") << QStringLiteral("1\t2") << QStringLiteral("1\t2");
        // 0x98 is shown as the replacement character U+FFFD.
        QTest::newRow("unassigned 0x98") << QString(QChar(0x98)) << QString(QChar(0xFFFD));
        QTest::newRow("cyrillic and nbsp")
            << QString::fromUtf8("Пр\u00a0ивет") << QString::fromUtf8("Пр\u00a0ивет");
    }
    void receivedTextIsShown() {
        QFETCH(QString, received);
        QFETCH(QString, shown);
        bool pendingCr = false;
        // pendingCr starts false for each row, so no earlier CR joins in.
        QCOMPARE(TerminalText::toShown(received, pendingCr), shown);
    }

    void everyByteButLineEndsComesBack() {
        QString all;
        // Every code from 0 to 255 except CR and LF becomes exactly one shown character and comes
        // back unchanged, so the sizes match.
        for (int c = 0; c < 256; ++c) {
            if (c != '\r' && c != '\n')
                all += QChar(c);
        }
        bool pendingCr = false;
        const QString shown = TerminalText::toShown(all, pendingCr);
        QCOMPARE(shown.size(), all.size());
        QCOMPARE(TerminalText::fromShown(shown), all);
    }

    void crLfSplitAcrossPiecesIsOneLineEnd() {
        bool pendingCr = false;
        QString shown = TerminalText::toShown(QStringLiteral("A\r"), pendingCr);
        // A CR at the end of a piece is held back rather than shown, and the LF that starts the
        // next piece completes it.
        QVERIFY(pendingCr);
        shown += TerminalText::toShown(QStringLiteral("\nB"), pendingCr);
        QCOMPARE(shown, QStringLiteral("A\nB"));
        QVERIFY(!pendingCr);
    }

    void crFollowedByOtherTextForgetsTheCr() {
        bool pendingCr = false;
        QString shown = TerminalText::toShown(QStringLiteral("A\r"), pendingCr);
        // A CR followed by anything but LF is a line end of its own, so the later LF makes a
        // second break.
        shown += TerminalText::toShown(QStringLiteral("B"), pendingCr);
        shown += TerminalText::toShown(QStringLiteral("\nC"), pendingCr);
        QCOMPARE(shown, QStringLiteral("A\nB\nC"));
    }
};

QTEST_APPLESS_MAIN(TestTerminalText)
#include "tst_terminaltext.moc"
