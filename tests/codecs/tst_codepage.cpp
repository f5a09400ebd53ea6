/*
 * Checks CodePage's conversions between bytes and text. All 256 byte values must survive toText
 * and then toBytes, and a few listed characters must map to fixed single bytes in both directions.
 * Characters outside the code page must become one '?' each and make canEncode false, and
 * toUpperKeepingCodePage must upper-case without leaving the code page. Each test calls the static
 * functions directly, and no state is shared between tests.
 */
#include "codecs/CodePage.h"

#include <QtTest>

class TestCodePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyByteRoundTrips() {
        // The buffer holds byte values 0 to 255 in order, so one comparison covers every byte,
        // including zero and the whole upper half.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = CodePage::toText(all);
        // Exactly one character per byte is required, which rules out any byte being dropped or
        // turning into more than one UTF-16 unit.
        QCOMPARE(text.size(), 256);
        QCOMPARE(CodePage::toBytes(text), all);
    }

    void cyrillicMapsToItsBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("А") << QString::fromUtf8("А") << QByteArray("\xC0");
        QTest::newRow("я") << QString::fromUtf8("я") << QByteArray("\xFF");
        QTest::newRow("Ё") << QString::fromUtf8("Ё") << QByteArray("\xA8");
        QTest::newRow("№") << QString::fromUtf8("№") << QByteArray("\xB9");
        QTest::newRow("euro") << QString::fromUtf8("€") << QByteArray("\x88");
        QTest::newRow("ascii") << QStringLiteral("Ab1") << QByteArray("Ab1");
    }
    void cyrillicMapsToItsBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The same pair is checked in both directions and canEncode must agree, so a row fails if
        // its mapping holds only one way.
        QCOMPARE(CodePage::toBytes(text), bytes);
        QCOMPARE(CodePage::toText(bytes), text);
        QVERIFY(CodePage::canEncode(text));
    }

    void unmappableCharacterBecomesOneQuestionMark() {
        const QString text = QString::fromUtf8("a漢b");
        QVERIFY(!CodePage::canEncode(text));
        // Only the unmappable middle character is replaced, by a single '?', so three characters
        // in give three bytes out with the neighbours unchanged.
        QCOMPARE(CodePage::toBytes(text), QByteArray("a?b"));
    }

    // No character of the code page turns into one it lacks; every other one
    // takes its usual upper case.
    void upperCaseOfEveryByteStaysInTheCodePage() {
        for (int b = 0; b < 256; ++b) {
            const QString character = CodePage::toText(QByteArray(1, char(b)));
            const QString upper = CodePage::toUpperKeepingCodePage(character);
            // On failure the message shows the byte value in hex, which identifies which of the
            // 256 bytes broke the rule.
            QVERIFY2(CodePage::canEncode(upper), qPrintable(QString::number(b, 16)));
            if (CodePage::canEncode(character.toUpper()))
                QCOMPARE(upper, character.toUpper());
            else
                QCOMPARE(upper, character);
        }
    }

    void upperCaseOfLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("upper");
        // The micro sign must stay as it is while the s after it is upper-cased, so the rule
        // applies character by character rather than to the line as a whole.
        QTest::newRow("micro sign stays") << QString::fromUtf8("5 µs") << QString::fromUtf8("5 µS");
        QTest::newRow("cyrillic") << QString::fromUtf8("ёжик abc") << QString::fromUtf8("ЁЖИК ABC");
        // Outside the code page the line is refused anyway; upper case as usual.
        QTest::newRow("greek") << QString::fromUtf8("αµ") << QString::fromUtf8("Αµ");
        // Upper-casing can lengthen a line: the two characters of this row come back as three.
        QTest::newRow("sharp s") << QString::fromUtf8("ßa") << QString::fromUtf8("SSA");
        // The character written as a surrogate pair must be upper-cased as one character, giving
        // another pair, while the micro sign after it stays.
        QTest::newRow("surrogate pair")
            << QString::fromUtf8("a\U00010428µ") << QString::fromUtf8("A\U00010400µ");
        // A null QString must come back equal to a null QString.
        QTest::newRow("empty") << QString() << QString();
    }
    void upperCaseOfLines() {
        QFETCH(QString, line);
        QFETCH(QString, upper);
        QCOMPARE(CodePage::toUpperKeepingCodePage(line), upper);
    }
};

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
