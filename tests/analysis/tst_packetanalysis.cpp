/*
 * Checks the packet-analysis helpers as plain functions and small value types, row by row. The
 * helpers cover the sound rate limit, the packet/byte counters and their caption, and picking a
 * byte by position from a packet's hex text. They also cover counting hex-text matches, the
 * virtual boards' numbers, and the graph's heights, field values and segments. Each test feeds its
 * row's inputs straight to one helper and compares the result, so no widget or port is involved.
 */
#include "analysis/ByteMatch.h"
#include "analysis/GraphTrace.h"
#include "analysis/PacketBytes.h"
#include "analysis/PacketCounters.h"
#include "analysis/SoundRateLimit.h"
#include "analysis/VirtualBoard.h"
#include "controls/CounterCaption.h"

#include <QtTest>

using OptionalText = std::optional<QString>;
// These declarations let the QTest data columns carry std::optional<QString>, BoardWidth and
// GraphSegment; an empty optional stands for no result.
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(BoardWidth)
Q_DECLARE_METATYPE(GraphSegment)

class TestPacketAnalysis : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void soundRateLimit_data() {
        QTest::addColumn<QList<int>>("requestsMs");
        QTest::addColumn<QList<bool>>("played");
        // With a 250 ms limit, a request plays when it comes at least 250 ms after the last one
        // that played. Refused requests do not move that reference: 254 is 249 ms after 5 and is
        // refused, while 260 is 250 ms after 10 and plays.
        QTest::newRow("first plays at once") << QList<int>{0} << QList<bool>{true};
        QTest::newRow("a burst plays once")
            << QList<int>{5, 5, 6, 100, 254} << QList<bool>{true, false, false, false, false};
        QTest::newRow("a full gap plays again")
            << QList<int>{10, 260, 300, 510} << QList<bool>{true, true, false, true};
        // A request every 100 ms plays at 0, 300, 600 and 900, because 200 is only 200 ms after 0.
        QTest::newRow("a steady flood: four a second")
            << QList<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}
            << QList<bool>{true, false, false, true, false, false, true, false, false, true};
    }
    void soundRateLimit() {
        QFETCH(QList<int>, requestsMs);
        QFETCH(QList<bool>, played);
        SoundRateLimit limit(250);
        QList<bool> got;
        for (int ms : requestsMs)
            got << limit.allow(ms);
        QCOMPARE(got, played);
    }

    void countersCountAndWrap_data() {
        QTest::addColumn<int>("packets");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QList<int>>("packetSizes");
        QTest::addColumn<QString>("caption");
        // Captions read packets/bytes; an empty packet adds to the packet count only, so 4/7
        // becomes 5/7.
        QTest::newRow("three bytes, then two") << 0 << 0 << QList<int>{3, 2} << "2/5";
        QTest::newRow("one byte") << 0 << 0 << QList<int>{1} << "1/1";
        QTest::newRow("empty packet counts the packet only") << 4 << 7 << QList<int>{0} << "5/7";
        // A count that goes above 30000 restarts at 0 with nothing carried: 30000 packets plus one
        // gives 0, and 29995 bytes plus 10 gives 0 rather than 5, while 29999 plus 1 stays at
        // 30000.
        QTest::newRow("packet count past 30000") << 30000 << 5 << QList<int>{1} << "0/6";
        QTest::newRow("byte count past 30000, excess dropped")
            << 3 << 29995 << QList<int>{10} << "4/0";
        QTest::newRow("exactly 30000 bytes stays") << 0 << 29999 << QList<int>{1} << "1/30000";
        // 30000 + 2768 bytes would pass 32767: the byte step is skipped.
        QTest::newRow("sum beyond 16 bits skipped") << 0 << 30000 << QList<int>{2768} << "1/30000";
    }
    void countersCountAndWrap() {
        QFETCH(int, packets);
        QFETCH(int, bytes);
        QFETCH(QList<int>, packetSizes);
        QFETCH(QString, caption);
        // Starting counts go in as qint16, the width the counters keep.
        PacketCounters counters(static_cast<qint16>(packets), static_cast<qint16>(bytes));
        for (const int size : packetSizes)
            counters.countPacket(size);
        QCOMPARE(counters.caption(), caption);
    }

    void countersResetToZero() {
        PacketCounters counters(12, 96);
        QCOMPARE(counters.caption(), QString("12/96"));
        // reset clears both counts, and counting starts again from 0.
        counters.reset();
        QCOMPARE(counters.caption(), QString("0/0"));
        counters.countPacket(2);
        QCOMPARE(counters.caption(), QString("1/2"));
    }

    void counterCaptionRaised_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("raised");
        // The caption's leading number plus one, with an empty caption counting as 0; text after
        // the number is dropped, so "7 раз" gives "8".
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("number") << "41"
                                << "42";
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("trailing text ignored") << "7 раз"
                                               << "8";
    }
    void counterCaptionRaised() {
        QFETCH(QString, caption);
        QFETCH(QString, raised);
        QCOMPARE(raisedCounterCaption(caption), raised);
    }

    void packetByteAtPosition_data() {
        QTest::addColumn<QString>("packet");
        QTest::addColumn<QString>("position");
        QTest::addColumn<OptionalText>("byte");
        // Positions are 1-based over the pieces between blanks. The trailing blank leaves an empty
        // fifth piece, so position 5 gives an empty text and 6 gives no result.
        const QString packet = "10 20 FF 05 ";
        QTest::newRow("first") << packet << "1" << OptionalText("10");
        QTest::newRow("last byte") << packet << "4" << OptionalText("05");
        QTest::newRow("n + 1 is empty") << packet << "5" << OptionalText("");
        QTest::newRow("n + 2 gives nothing") << packet << "6" << OptionalText();
        QTest::newRow("far beyond") << packet << "40" << OptionalText();
        // An empty packet gives no result even at position 1, and an empty position gives none
        // either.
        QTest::newRow("empty packet") << ""
                                      << "1" << OptionalText();
        QTest::newRow("list without choice") << packet << "" << OptionalText();
        // Two blanks in a row make an empty piece that still takes a position, which moves 20 to
        // position 3.
        QTest::newRow("double blank, empty piece") << "10  20"
                                                   << "2" << OptionalText("");
        QTest::newRow("double blank, after it") << "10  20"
                                                << "3" << OptionalText("20");
        // 39 pieces of AB put the first CD at position 40 of a text of 200039 pieces.
        QTest::newRow("200000-byte packet")
            << QStringLiteral("AB ").repeated(39) + QStringLiteral("CD ").repeated(200000) << "40"
            << OptionalText("CD");
    }
    void packetByteAtPosition() {
        QFETCH(QString, packet);
        QFETCH(QString, position);
        QFETCH(OptionalText, byte);
        QCOMPARE(packetByteAt(packet, position), byte);
    }

    void byteMatchesCounted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("count");
        // Matching runs over the packet's bytes written as upper-case hex, with single blanks
        // between them and none at the end. Occurrences may overlap, so AA AA is found at
        // characters 0 and 3.
        QTest::newRow("overlapping bytes") << "AA AA AA"
                                           << "AA AA" << 2;
        QTest::newRow("single digit everywhere") << "01 02 03"
                                                 << "0" << 3;
        // A pattern may cross a byte boundary, as 1 0 does across 01 and 02. These patterns all
        // count 0: one a character longer than the text, an empty one, a lower-case one, or one
        // with a character the hex text never holds.
        QTest::newRow("across a byte boundary") << "01 02"
                                                << "1 0" << 1;
        QTest::newRow("whole packet") << "01 02"
                                      << "01 02" << 1;
        QTest::newRow("one character longer") << "01 02"
                                              << "01 02 " << 0;
        QTest::newRow("lower case") << "0A 0B"
                                    << "0a" << 0;
        QTest::newRow("empty pattern") << "01 02"
                                       << "" << 0;
        QTest::newRow("empty packet") << ""
                                      << "01" << 0;
        QTest::newRow("not a character of the text") << "01 02"
                                                     << "01\u0420" << 0;
        // The text is made a piece at a time: occurrences across the pieces'
        // seams count once, and the text still ends without a blank.
        QString counting;
        for (int i = 0; i < 100000; ++i)
            counting += QStringLiteral("%1 ").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper();
        counting.chop(1);
        // Byte i is i mod 256 for 100000 bytes. FF then 00 needs i = 255 + 256k with i ≤ 99998, so
        // k runs from 0 to 389: 390 matches. The last byte, i = 99999, is 99999 − 390 × 256 = 159
        // = 9F. So 9F occurs for k from 0 to 390, 391 times, but 9F followed by a blank only 390
        // times. The 100000 bytes have 99999 blanks between them.
        QTest::newRow("long packet, every wrap") << counting << "FF 00" << 390;
        QTest::newRow("long packet, every byte") << counting << " " << 99999;
        QTest::newRow("long packet, the last byte") << counting << "9F" << 391;
        QTest::newRow("long packet, ending with a blank") << counting << "9F " << 390;
    }
    void byteMatchesCounted() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, count);
        // The packet whose text the row gives.
        const QByteArray packet = QByteArray::fromHex(text.toLatin1());
        QCOMPARE(countByteMatches(packet, pattern), count);
    }

    void boardValues_data() {
        QTest::addColumn<BoardWidth>("width");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("keptLeft");
        QTest::addColumn<QString>("keptRight");
        QTest::addColumn<OptionalText>("number");
        const auto one = BoardWidth::OneByte;
        const auto two = BoardWidth::TwoBytes;
        // Positions index "10 20 FF 05 ". A one-byte board shows the left byte. A two-byte board
        // reads left as high and right as low byte: FF and 05 give 65285, and swapped they give
        // 1535.
        QTest::newRow("one byte 255") << one << "3"
                                      << "1"
                                      << ""
                                      << "" << OptionalText("255");
        QTest::newRow("two bytes high first") << two << "3"
                                              << "4"
                                              << ""
                                              << "" << OptionalText("65285");
        QTest::newRow("two bytes swapped") << two << "4"
                                           << "3"
                                           << ""
                                           << "" << OptionalText("1535");
        // Position 5 is the empty piece after the last blank; it counts as 0 instead of the kept
        // text, so a two-byte 5 and 4 gives 0x0005 = 5.
        QTest::newRow("one byte n + 1 is 0") << one << "5"
                                             << "1"
                                             << "AB"
                                             << "" << OptionalText("0");
        QTest::newRow("two bytes, left n + 1") << two << "5"
                                               << "4"
                                               << "AB"
                                               << "CD" << OptionalText("5");
        // Position 6 finds no byte, so the kept text is used instead: 20 is 32, and 01 then 02 is
        // 0x0102 = 258. Kept text that is not hex gives no number.
        QTest::newRow("one byte beyond keeps text") << one << "6"
                                                    << "1"
                                                    << "20"
                                                    << "" << OptionalText("32");
        QTest::newRow("two bytes beyond recomputed from kept") << two << "6"
                                                               << "7"
                                                               << "01"
                                                               << "02" << OptionalText("258");
        QTest::newRow("kept text not hex") << one << ""
                                           << ""
                                           << "zz"
                                           << "" << OptionalText();
    }
    void boardValues() {
        QFETCH(BoardWidth, width);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, keptLeft);
        QFETCH(QString, keptRight);
        QFETCH(OptionalText, number);
        BoardKeptBytes kept{keptLeft, keptRight};
        // The same packet text serves every row; only the width, the positions and the kept bytes
        // vary.
        QCOMPARE(refreshBoard(kept, "10 20 FF 05 ", BoardChoice{width, left, right}), number);
    }

    void graphHeights_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("y");
        // Each row fits y = 128 − 0.15 × value with halves rounded to even. 10 gives 1.5, rounded
        // to 2, y 126; 30 gives 4.5, rounded to 4, y 124; 255 gives 38.25, y 90. 1000 gives 150, y
        // −22, with no clamping.
        QTest::newRow("zero on the zero line") << 0 << 128;
        QTest::newRow("half to even, down") << 10 << 126;
        QTest::newRow("half to even, up") << 30 << 124;
        QTest::newRow("200") << 200 << 98;
        QTest::newRow("255") << 255 << 90;
        QTest::newRow("below the zero line") << 1000 << -22;
    }
    void graphHeights() {
        QFETCH(int, value);
        QFETCH(int, y);
        QCOMPARE(graphHeight(value), y);
    }

    void graphValueOfField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("converts");
        // Fields are read as upper-case hex, and an empty field plots 0. Lower case gives no
        // value, and so does 8000, which is 32768, one past qint16's largest value of 32767.
        QTest::newRow("byte") << "FF" << 255 << true;
        QTest::newRow("empty plots 0") << "" << 0 << true;
        QTest::newRow("lower case") << "ff" << 0 << false;
        QTest::newRow("beyond 16 bits") << "8000" << 0 << false;
    }
    void graphValueOfField() {
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(bool, converts);
        const std::optional<qint16> v = graphValueOf(field);
        QCOMPARE(v.has_value(), converts);
        if (converts)
            QCOMPARE(*v, value);
    }

    void graphTraceSegments_data() {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("segmentCount");
        QTest::addColumn<GraphSegment>("lastSegment");
        // Each value adds a segment 10 px wide, the first starting at x 10 on the zero line. Each
        // later segment starts where the last ended, so 0 then 200 goes from (20,128) to (30,98).
        QTest::newRow("first value flat") << QList<int>{0} << 1 << GraphSegment{10, 128, 20, 128};
        QTest::newRow("then 200") << QList<int>{0, 200} << 2 << GraphSegment{20, 128, 30, 98};
        // 129 segments end at 10 + 129 × 10 = 1300, the full sweep.
        QTest::newRow("129th ends at 1300")
            << QList<int>(129, 0) << 129 << GraphSegment{1290, 128, 1300, 128};
        QList<int> cleared(129, 255);
        cleared.append(10);
        // The 130th value clears the trace, and the new first segment starts on the zero line at
        // (10,128), not at 255's height of 90.
        QTest::newRow("130th clears and restarts on the zero line")
            << cleared << 1 << GraphSegment{10, 128, 20, 126};
    }
    void graphTraceSegments() {
        QFETCH(QList<int>, values);
        QFETCH(int, segmentCount);
        QFETCH(GraphSegment, lastSegment);
        GraphTrace trace;
        for (const int v : values)
            trace.addValue(static_cast<qint16>(v));
        QCOMPARE(trace.segments().size(), segmentCount);
        QCOMPARE(int(trace.SegmentCount), segmentCount);
        QCOMPARE(trace.segments().constLast(), lastSegment);
        // X1 and Y1 track the end of the last segment, where the next one starts.
        QCOMPARE(trace.X1, lastSegment.x2);
        QCOMPARE(trace.Y1, lastSegment.y2);
    }
};

// QTEST_APPLESS_MAIN runs the slots without an application object, since only plain values are
// tested.
QTEST_APPLESS_MAIN(TestPacketAnalysis)
#include "tst_packetanalysis.moc"
