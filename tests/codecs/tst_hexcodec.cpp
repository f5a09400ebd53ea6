/*
 * Tests the hex text helpers. HexToDec turns upper-case hex of at most 64 bits into decimal text,
 * and hexConversionFailure gives the failure record for a refused input. hexByteText writes bytes
 * as two-digit groups each followed by a blank, and readSendLine reads such a line back into
 * optional bytes. The 256-value round trip ties hexByteText to readSendLine, and the token rows
 * fix how readSendLine cuts a line when separators are missing or a token is bad.
 */
#include "codecs/HexCodec.h"
#include "transmit/LineSender.h"

#include <QtTest>

using Bytes = QList<std::optional<quint8>>;

class TestHexCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hexToDecConverts_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("1F") << "1F"
                            << "31";
        QTest::newRow("FF") << "FF"
                            << "255";
        QTest::newRow("00") << "00"
                            << "0";
        // Empty input is accepted and reads as 0 rather than failing.
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("7") << "7"
                           << "7";
        QTest::newRow("1F4") << "1F4"
                             << "500";
        QTest::newRow("FFFF") << "FFFF"
                              << "65535";
        // Leading zeros do not count towards the 64-bit limit, so 23 digits still convert here.
        QTest::newRow("leading zeros") << "0000000000000000000000A"
                                       << "10";
        // Sixteen F digits, 2^64 - 1, is the largest value accepted; the failing rows refuse one
        // digit more.
        QTest::newRow("64-bit maximum") << "FFFFFFFFFFFFFFFF"
                                        << "18446744073709551615";
    }
    void hexToDecConverts() {
        QFETCH(QString, hex);
        QFETCH(QString, decimal);
        const auto result = HexToDec(hex);
        QVERIFY(result.has_value());
        QCOMPARE(*result, decimal);
    }

    void hexToDecFails_data() {
        QTest::addColumn<QString>("hex");
        // Only upper-case digits are accepted, so lower-case hex fails.
        QTest::newRow("lower case") << "1f";
        QTest::newRow("G1") << "G1";
        QTest::newRow("leading blank") << " 1";
        QTest::newRow("trailing blank") << "1 ";
        QTest::newRow("sign") << "-1";
        QTest::newRow("point") << "1.0";
        QTest::newRow("cyrillic") << QString::fromUtf8("А1");
        QTest::newRow("beyond 64 bits") << "10000000000000000";
        // A string of 100000 digits must be refused, not converted.
        QTest::newRow("very long") << QString(100000, u'F');
    }
    void hexToDecFails() {
        QFETCH(QString, hex);
        QVERIFY(!HexToDec(hex).has_value());
    }

    void conversionFailureIsTypeMismatch() {
        const Failure f = hexConversionFailure();
        // A failed conversion carries number 13 and the text "Type mismatch", and both fields are
        // checked.
        QCOMPARE(f.number, 13);
        QCOMPARE(f.description, QStringLiteral("Type mismatch"));
    }

    void hexByteTextWritesEachByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "";
        // Each byte becomes two upper-case digits followed by a blank, including the last byte, so
        // n bytes give 3n characters.
        QTest::newRow("three") << QByteArray("\x0A\x1F\xFF", 3) << "0A 1F FF ";
        QTest::newRow("zero byte") << QByteArray(1, '\0') << "00 ";
        QTest::newRow("high bytes") << QByteArray("\x80\xC0\xA8", 3) << "80 C0 A8 ";
    }
    void hexByteTextWritesEachByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(hexByteText(bytes), text);
    }

    void everyByteRoundTrips() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        // Reading the text of all 256 bytes back must give every value in order, with none failed.
        const Bytes read = readSendLine(hexByteText(all));
        QCOMPARE(read.size(), 256);
        for (int b = 0; b < 256; ++b)
            QCOMPARE(read.at(b), std::optional<quint8>(static_cast<quint8>(b)));
    }

    void readSendLineCutsTokens_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Bytes>("bytes");
        const auto ok = [](quint8 v) { return std::optional<quint8>(v); };
        const std::optional<quint8> failed;
        QTest::newRow("empty") << "" << Bytes{};
        QTest::newRow("with final blank") << "0A 1F FF " << Bytes{ok(0x0A), ok(0x1F), ok(0xFF)};
        QTest::newRow("without final blank") << "0A 1F FF" << Bytes{ok(0x0A), ok(0x1F), ok(0xFF)};
        // The reader takes two characters and then skips one as a separator: "0A", skip '1', "FF",
        // skip the last 'F'. That is why only two bytes come out.
        QTest::newRow("no separators lose digits") << "0A1FFF" << Bytes{ok(0x0A), ok(0xFF)};
        // A single digit left at the end is read on its own, so "1" gives 0x01.
        QTest::newRow("one digit at end") << "0A 1" << Bytes{ok(0x0A), ok(0x01)};
        // Cut into two-character tokens, the line gives "1 " and, after skipping '2', " 3"; both
        // tokens contain a blank and fail.
        QTest::newRow("single digits misaligned") << "1 2 3" << Bytes{failed, failed};
        QTest::newRow("separator is skipped whatever it is") << "01x02" << Bytes{ok(1), ok(2)};
        // A failed token gives an empty optional in its place, and reading goes on with the next
        // token.
        QTest::newRow("failed token does not stop the line")
            << "0A zz FF" << Bytes{ok(0x0A), failed, ok(0xFF)};
        QTest::newRow("lower case fails") << "ff" << Bytes{failed};
    }
    void readSendLineCutsTokens() {
        QFETCH(QString, line);
        QFETCH(Bytes, bytes);
        QCOMPARE(readSendLine(line), bytes);
    }
};

QTEST_APPLESS_MAIN(TestHexCodec)
#include "tst_hexcodec.moc"
