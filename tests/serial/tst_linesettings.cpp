/*
 * Checks LineSettings::parse on comma-separated strings of speed, parity letter, data bits and
 * stop bits. Valid rows pin each parsed field and check that parityLetter returns the upper-cased
 * letter from the text. Invalid rows only require parse to return an empty result. Together, the
 * rows fix the accepted grammar: plain digits for a speed from 1 to 2147483647, one parity letter
 * N, E, O, M or S in either case, 5 to 8 data bits, and stop bits of 1, 2, "1.5" or "1,5".
 */
#include "serial/LineSettings.h"

#include <QTest>

using StopBits = LineSettings::StopBits;
using Parity = LineSettings::Parity;

class TestLineSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validStrings_data();
    void validStrings();
    void invalidStrings_data();
    void invalidStrings();
};

void TestLineSettings::validStrings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<StopBits>("stopBits");
    QTest::addColumn<Parity>("parity");

    const auto none = Parity::None;
    QTest::newRow("common") << "9600,N,8,1" << 9600 << 8 << StopBits::One << none;
    QTest::newRow("lower-case parity") << "9600,n,8,1" << 9600 << 8 << StopBits::One << none;
    QTest::newRow("two stop bits") << "115200,N,5,2" << 115200 << 5 << StopBits::Two << none;
    // Written with a comma, 1.5 stop bits make the string five fields long. Only a 5 after a 1 is
    // accepted in that fifth field, as the invalid rows "1,0" and "2,5" show.
    QTest::newRow("one and a half, point")
        << "2400,N,5,1.5" << 2400 << 5 << StopBits::OneAndHalf << none;
    QTest::newRow("one and a half, comma")
        << "2400,N,5,1,5" << 2400 << 5 << StopBits::OneAndHalf << none;
    QTest::newRow("non-standard speed") << "14400,N,7,1" << 14400 << 7 << StopBits::One << none;
    QTest::newRow("lowest speed") << "1,N,6,1" << 1 << 6 << StopBits::One << none;
    // 2147483647 is the largest int. One more, in the invalid rows, must be refused rather than
    // wrap.
    QTest::newRow("highest speed")
        << "2147483647,N,8,1" << 2147483647 << 8 << StopBits::One << none;
    QTest::newRow("even") << "9600,E,8,1" << 9600 << 8 << StopBits::One << Parity::Even;
    QTest::newRow("odd, lower case") << "9600,o,7,2" << 9600 << 7 << StopBits::Two << Parity::Odd;
    QTest::newRow("mark") << "250000,M,7,1" << 250000 << 7 << StopBits::One << Parity::Mark;
    QTest::newRow("space") << "31250,S,8,1" << 31250 << 8 << StopBits::One << Parity::Space;
}

void TestLineSettings::validStrings() {
    QFETCH(QString, text);
    QFETCH(int, baud);
    QFETCH(int, dataBits);
    QFETCH(StopBits, stopBits);
    QFETCH(Parity, parity);

    const auto parsed = LineSettings::parse(text);
    QVERIFY(parsed);
    QCOMPARE(parsed->baudRate, baud);
    QCOMPARE(parsed->dataBits, dataBits);
    QCOMPARE(parsed->stopBits, stopBits);
    QCOMPARE(parsed->parity, parity);
    // Takes the first character of the second comma field and upper-cases it; for example,
    // "9600,o,7,2" gives 'O', which parityLetter must return for Odd.
    QCOMPARE(LineSettings::parityLetter(parsed->parity), text.split(u',')[1][0].toUpper());
}

void TestLineSettings::invalidStrings_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("speed only") << "9600";
    QTest::newRow("three fields") << "9600,N,8";
    QTest::newRow("unknown parity") << "9600,X,8,1";
    // Only a single letter is accepted, not a whole parity word.
    QTest::newRow("parity word") << "9600,EVEN,8,1";
    QTest::newRow("no parity letter") << "9600,,8,1";
    // U+017F upper-cases to 'S', so a parser that upper-cases before comparing would take it as
    // Space. It must be refused.
    QTest::newRow("long s, upper-cased to S") << QStringLiteral("9600,ſ,8,1");
    QTest::newRow("zero speed") << "0,N,8,1";
    QTest::newRow("negative speed") << "-9600,N,8,1";
    QTest::newRow("signed speed") << "+9600,N,8,1";
    QTest::newRow("blank before speed") << " 9600,N,8,1";
    QTest::newRow("fractional speed") << "9600.5,N,8,1";
    QTest::newRow("speed not a number") << "fast,N,8,1";
    QTest::newRow("speed too large") << "2147483648,N,8,1";
    QTest::newRow("four data bits") << "9600,N,4,1";
    QTest::newRow("nine data bits") << "9600,N,9,1";
    QTest::newRow("data bits two digits") << "9600,N,88,1";
    QTest::newRow("zero stop bits") << "9600,N,8,0";
    QTest::newRow("three stop bits") << "9600,N,8,3";
    QTest::newRow("stop bits 1.0") << "9600,N,8,1.0";
    QTest::newRow("stop bits 1,0") << "9600,N,8,1,0";
    QTest::newRow("stop bits 2,5") << "9600,N,8,2,5";
    QTest::newRow("six fields") << "9600,N,8,1,5,5";
    // Blanks are not trimmed, so a trailing one after the stop bits makes the string invalid, as a
    // leading one before the speed does.
    QTest::newRow("trailing blank") << "9600,N,8,1 ";
    QTest::newRow("semicolons") << "9600;N;8;1";
}

void TestLineSettings::invalidStrings() {
    QFETCH(QString, text);
    QVERIFY(!LineSettings::parse(text));
}

QTEST_GUILESS_MAIN(TestLineSettings)
#include "tst_linesettings.moc"
