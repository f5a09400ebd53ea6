/*
 * Checks CodePage's two-way mapping between text and bytes. Every byte value must survive toText
 * followed by toBytes, and a few fixed characters must map to single bytes and back. A character
 * with no byte must make canEncode false and become one question mark.
 */
#include "settings/CodePage.h"

#include <QtTest>

class TestCodePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Bytes 0 through 255 appear once each, so a 256-character result that converts back unchanged
    // shows the mapping is one-to-one over the whole byte range.
    void everyByteRoundTrips() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = CodePage::toText(all);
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
    // Each row is checked in both directions, and canEncode must agree that the text has a byte
    // for every character.
    void cyrillicMapsToItsBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CodePage::toBytes(text), bytes);
        QCOMPARE(CodePage::toText(bytes), text);
        QVERIFY(CodePage::canEncode(text));
    }

    void unmappableCharacterBecomesOneQuestionMark() {
        const QString text = QString::fromUtf8("a漢b");
        QVERIFY(!CodePage::canEncode(text));
        // The unmappable character takes exactly one byte, so its neighbours keep their places:
        // "a漢b" gives three bytes.
        QCOMPARE(CodePage::toBytes(text), QByteArray("a?b"));
    }
};

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
