/*
 * Checks Generator, which cuts a send line into two-character tokens and, on each tick, changes
 * the bytes its slots point at and rebuilds the line with single spaces. A slot takes part only
 * when it has a 1-based position and is ticked; the mode chooses increment, decrement, random or
 * no change. The tests set the mode and slots first, then split a line, then tick, and read back
 * both the returned line and the byte each slot shows. When nothing is sent anew, tick() gives no
 * value, and tickLines records that as "unchanged".
 */
#include "transmit/Generator.h"

#include <QSet>
#include <QtTest>

// Lets the mode be held in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(GeneratorMode)

namespace {

// Ticks the generator and collects what each tick leaves as the send line; a
// tick that leaves the line as it is gives "unchanged".
QStringList tickLines(Generator& generator, int ticks) {
    QStringList lines;
    for (int i = 0; i < ticks; ++i)
        lines << generator.tick().value_or(QStringLiteral("unchanged"));
    return lines;
}

} // namespace

class TestGenerator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sendLineIsCutIntoTokens_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("spaced") << "01 02 03" << QStringList{"01", "02", "03"};
        QTest::newRow("any separator") << "01-02/03" << QStringList{"01", "02", "03"};
        QTest::newRow("single last character") << "0102" << QStringList{"01", "2"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void sendLineIsCutIntoTokens() {
        QFETCH(QString, line);
        QFETCH(QStringList, tokens);
        Generator generator;
        generator.SplitSendLine(line);
        // GenBytes counts from 1, so token i of the expected list is read as GenBytes(i + 1).
        QCOMPARE(generator.GenByteCount(), tokens.size());
        for (int i = 0; i < tokens.size(); ++i)
            QCOMPARE(generator.GenBytes(i + 1), tokens.at(i));
    }

    void ticksChangeTheChosenBytes_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<GeneratorMode>("mode");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("firstField");

        QTest::newRow("increment") << "01 02 03" << GeneratorMode::Increment << QList<int>{2}
                                   << QStringList{"01 03 03", "01 04 03"} << "04";
        // FE counts to FF, wraps to 00 and then goes on to 01, where the first slot ends.
        QTest::newRow("increment wraps after FF")
            << "01 FE 03" << GeneratorMode::Increment << QList<int>{2}
            << QStringList{"01 FF 03", "01 00 03", "01 01 03"} << "01";
        QTest::newRow("decrement wraps below 00")
            << "01 01 03" << GeneratorMode::Decrement << QList<int>{2}
            << QStringList{"01 00 03", "01 FF 03", "01 FE 03"} << "FE";
        // Both slots point at byte 2, so one tick steps it twice: FE becomes 00, then 02.
        QTest::newRow("two slots, one position")
            << "01 FE 03" << GeneratorMode::Increment << QList<int>{2, 2}
            << QStringList{"01 00 03", "01 02 03"} << "02";
        // Positions 1 and 3 move in the same tick: 00 becomes 01 and FF wraps to 00.
        QTest::newRow("several positions") << "00 00 FF" << GeneratorMode::Increment
                                           << QList<int>{1, 3} << QStringList{"01 00 00"} << "01";
        QTest::newRow("rebuilt with single spaces")
            << "01-02-03" << GeneratorMode::Increment << QList<int>{3} << QStringList{"01 02 04"}
            << "04";
        QTest::newRow("no mode still rebuilds") << "01-02-03" << GeneratorMode::None
                                                << QList<int>{1} << QStringList{"01 02 03"} << "01";
        QTest::newRow("no slot ticked") << "01 02 03" << GeneratorMode::Increment << QList<int>{}
                                        << QStringList{"unchanged", "unchanged"} << "";
        // Position 5 lies past the three tokens, so the line is sent as it was, while the slot's
        // own byte still counts and shows 02 after two ticks.
        QTest::newRow("slot beyond the line")
            << "01 02 03" << GeneratorMode::Increment << QList<int>{5}
            << QStringList{"01 02 03", "01 02 03"} << "02";
        // Slot 0 points at "zz", which is not hex and is left as it is, while slot 1 still
        // increments byte 1.
        QTest::newRow("token not hex is skipped")
            << "01 zz 03" << GeneratorMode::Increment << QList<int>{2, 1} << QStringList{"02 zz 03"}
            << "zz";
        // Only upper-case hex is stepped; "ff" is still returned as the line, so the tick gives a
        // value rather than none.
        QTest::newRow("lower-case token is skipped")
            << "ff" << GeneratorMode::Decrement << QList<int>{1} << QStringList{"ff"} << "ff";
        // An empty line gives no value from tick, yet the slot's byte still moves to 01.
        QTest::newRow("empty line sends nothing new")
            << "" << GeneratorMode::Increment << QList<int>{1} << QStringList{"unchanged"} << "01";
    }
    void ticksChangeTheChosenBytes() {
        QFETCH(QString, line);
        QFETCH(GeneratorMode, mode);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, sent);
        QFETCH(QString, firstField);
        Generator generator;
        generator.setMode(mode);
        // Slots are set up before the line is split; the cases rely on the split filling each
        // slot's byte.
        for (int slot = 0; slot < positions.size(); ++slot) {
            generator.setSlotPosition(slot, positions.at(slot));
            generator.setSlotTicked(slot, true);
        }
        generator.SplitSendLine(line);
        QCOMPARE(tickLines(generator, sent.size()), sent);
        // With no position on slot 0, slotByteText(0) is empty, as in the "no slot ticked" case.
        QCOMPARE(generator.slotByteText(0), firstField);
    }

    void slotBeyondTheLineShowsWhatALongerLineLeft() {
        Generator generator;
        generator.SplitSendLine(QStringLiteral("01 02 03 04 05"));
        // The shorter line replaces tokens 1 to 3, but bytes 4 and 5 of the longer line stay
        // behind.
        generator.SplitSendLine(QStringLiteral("0A 0B 0C"));
        generator.setSlotPosition(0, 5);
        QCOMPARE(generator.slotByteText(0), QStringLiteral("05"));
        generator.setSlotTicked(0, true);
        generator.setMode(GeneratorMode::Increment);
        // The sent line holds only the three current tokens, yet the slot's byte goes from 05 to
        // 06, which GenBytes(5) also shows.
        QCOMPARE(generator.tick(), QStringLiteral("0A 0B 0C"));
        QCOMPARE(generator.slotByteText(0), QStringLiteral("06"));
        QCOMPARE(generator.GenBytes(5), QStringLiteral("06"));
    }

    void untickedSlotsStillShowTheirByte() {
        Generator generator;
        // The position is set before any line, and the split then fills the slot's text with byte
        // 2, "BB".
        generator.setSlotPosition(4, 2);
        generator.SplitSendLine(QStringLiteral("AA BB"));
        QCOMPARE(generator.slotByteText(4), QStringLiteral("BB"));
        // Without a position the slot keeps showing its last byte, so the next split leaves it at
        // "BB".
        generator.setSlotPosition(4, std::nullopt);
        generator.SplitSendLine(QStringLiteral("CC DD"));
        QCOMPARE(generator.slotByteText(4), QStringLiteral("BB"));
    }

    void randomBytesCoverZeroTo254AndNeverFF() {
        Generator generator;
        generator.setMode(GeneratorMode::Random);
        generator.setSlotPosition(0, 1);
        generator.setSlotTicked(0, true);
        // On a single-token line each sent line is the random byte itself; the dereference relies
        // on every tick here returning a line.
        generator.SplitSendLine(QStringLiteral("00"));
        QSet<QString> seen;
        for (int i = 0; i < 50000; ++i)
            seen.insert(*generator.tick());
        QVERIFY(!seen.contains(QStringLiteral("FF")));
        // 255 distinct values with no FF means every byte from 00 to FE came up at least once.
        QCOMPARE(seen.size(), 255);
    }

    void randomSequenceIsTheSameAfterEveryStart() {
        // Each call builds a new generator, so equal results show that every new Generator starts
        // the random sequence the same way.
        const auto firstLines = [] {
            Generator generator;
            generator.setMode(GeneratorMode::Random);
            for (int slot = 0; slot < Generator::kSlotCount; ++slot) {
                generator.setSlotPosition(slot, slot + 1);
                generator.setSlotTicked(slot, true);
            }
            generator.SplitSendLine(QStringLiteral("00 00 00 00 00"));
            return tickLines(generator, 20);
        };
        const QStringList run = firstLines();
        QCOMPARE(firstLines(), run);
        // More than one distinct line shows the sequence is not a constant.
        QVERIFY(QSet<QString>(run.begin(), run.end()).size() > 1);
    }
};

QTEST_APPLESS_MAIN(TestGenerator)
#include "tst_generator.moc"
