/*
 * Tests of cyclic sending on port 2 and of the generator on port 1, driven through the window's
 * own controls. Fake ports record each write, for checks on counters, contents and the error log.
 * The real device pair is used where the rhythm on the wire matters. Generator ticks are usually
 * fired by calling Timer4_Timer directly, so every tick is counted exactly with no wait on a
 * timer. The lists are filled before a value is chosen because their setText result is checked.
 */
#include "SendWindowKit.h"

#include "app/WindowAreas.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "settings/SettingKeys.h"
#include "transmit/window/CyclicSend.h"
#include "transmit/window/GeneratorControl.h"
#include "transmit/window/RefusedLines.h"
#include "transmit/window/SendActions.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

#include <array>

using namespace SendWindowKit;

namespace {

// One generator slot: its tick box, the list choosing its byte position in the line, and the field
// the tests read for the slot's current byte.
struct GeneratorSlot {
    QCheckBox* check;
    Com_bo* position;
    EntryField* field;
};

// Slot i here matches entry i of the positions and fields lists in the tests.
std::array<GeneratorSlot, 5> generatorSlots(MainControls& c) {
    return {{{c.Check8, c.Com_bo5, c.txtGenByte1},
             {c.Check9, c.Com_bo6, c.txtGenByte2},
             {c.Check10, c.Com_bo7, c.txtGenByte3},
             {c.Check11, c.Com_bo8, c.txtGenByte4},
             {c.Check17, c.Com_bo12, c.txtGenByte5}}};
}

// Positions per slot: 0 leaves the slot alone, p > 0 chooses p and ticks the
// slot, p < 0 chooses -p without ticking it.
void setUpSlots(MainControls& c, const QList<int>& positions) {
    const auto slots = generatorSlots(c);
    for (int i = 0; i < positions.size(); ++i) {
        // Each slot named in positions gets its list filled, even one left at 0.
        fillPositions(*slots[i].position);
        if (positions[i] == 0)
            continue;
        // For example, {-2} chooses "2" in slot 1 and leaves it unticked. Slots past the end of
        // positions are not touched.
        QVERIFY(slots[i].position->setText(QString::number(qAbs(positions[i]))));
        slots[i].check->setChecked(positions[i] > 0);
    }
}

// The generator tests expect each byte as its own write: "\x01\x03\x03" becomes three one-byte
// writes.
QList<QByteArray> oneWritePerByte(const QByteArray& bytes) {
    QList<QByteArray> writes;
    for (char byte : bytes)
        writes.append(QByteArray(1, byte));
    return writes;
}

void chooseInterval(Com_bo& list, const QString& ms) {
    fillIntervals(list);
    QVERIFY(list.setText(ms));
}

} // namespace

class CyclesWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cyclicCounterRisesWithAnEmptyLine();
    void cyclicCounterRestartsAtZero();
    void refusedLineIsNotCountedNorLoggedEachCycle_data();
    void refusedLineIsNotCountedNorLoggedEachCycle();
    void cyclicSendResetsPacketCountersEachTime();
    void cyclicRhythmOnTheDevice();
    void generatorTicks_data();
    void generatorTicks();
    void generatorRandomNeverGivesFF();
    void generatorRunsOnItsTimer();
    void closingThePortStopsItsCycle_data();
    void closingThePortStopsItsCycle();
};

void CyclesWindowTest::cyclicCounterRisesWithAnEmptyLine() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    MainControls& c = fx.ui();
    openPort(fx, 2);
    int counterResets = 0;
    QObject::connect(fx.form().areas().sendActions.get(), &SendActions::packetCountersResetAsked,
                     [&counterResets] { ++counterResets; });
    // The interval list must hold "100" for setText to succeed.
    chooseInterval(*c.Com_bo3, QStringLiteral("100"));

    c.Check3->click();
    // The counter shows 0 right after the click, before the first tick.
    QCOMPARE(c.lbl_counts->text(), QStringLiteral("0"));
    QTRY_VERIFY(c.lbl_counts->text().toInt() >= 3);
    c.Check3->click();

    // Text4 was never filled, so the ticks raise the counter but write nothing and ask for no
    // packet-counter reset.
    QVERIFY(fx.fake(2).writes.isEmpty());
    QCOMPARE(counterResets, 0);
    // After the click that stops sending, the setting is read back as "0".
    QCOMPARE(fx.form().settings().read(Keys::TimeTim3), QStringLiteral("0"));
}

void CyclesWindowTest::refusedLineIsNotCountedNorLoggedEachCycle_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("generator on port 1") << 1;
    QTest::newRow("cyclic sending on port 2") << 2;
}

// A line the code page cannot carry never leaves: the cycle counter does not
// count it and the log hears of it once, not once a cycle. Once the line is
// mended, it goes out and is counted.
void CyclesWindowTest::refusedLineIsNotCountedNorLoggedEachCycle() {
    QFETCH(int, port);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    MainControls& c = fx.ui();
    chooseView(fx, port, false);
    openPort(fx, port);
    EntryField& line = port == 1 ? *c.Text2 : *c.Text4;
    QLabel& counter = port == 1 ? *c.lbl_counts5 : *c.lbl_counts;
    QCheckBox& cycle = port == 1 ? *c.Check7 : *c.Check3;
    WindowAreas& areas = fx.form().areas();
    // The timer's timeout is counted apart from the counter label, so ticks can be seen even while
    // the counter stays at 0.
    QSignalSpy ticks(port == 1 ? &areas.generator->cycleTimer() : &areas.cyclicSend->cycleTimer(),
                     &QTimer::timeout);
    chooseInterval(port == 1 ? *c.Com_bo4 : *c.Com_bo3, QStringLiteral("100"));
    // The second character is one the test's own comment says the code page cannot carry. The 'a'
    // before it is still refused with it.
    line.setText(QStringLiteral("a\u65E5"));
    const QString label = port == 1 ? QStringLiteral("Get_COM") : QStringLiteral("Get_COM2");

    cycle.click();
    QTRY_VERIFY(ticks.count() >= 3);
    QCOMPARE(counter.text(), QStringLiteral("0"));
    // At least three ticks have passed, yet there is exactly one record.
    QCOMPARE(logRecords(fx, label), 1);
    QVERIFY(fx.fake(port).writes.isEmpty());
    QVERIFY(areas.sendActions->refusedLines().isMarked(line));

    // The generator holds its line while it runs; it is mended between runs.
    if (port == 1)
        cycle.click();
    line.setText(QStringLiteral("ab"));
    if (port == 1)
        cycle.click();
    // The counter only rises once the line can be sent.
    QTRY_VERIFY(counter.text().toInt() >= 2);
    cycle.click();
    QVERIFY(!fx.fake(port).writes.isEmpty());
    // Mending the line writes no new record and clears the line's mark.
    QCOMPARE(logRecords(fx, label), 1);
    QVERIFY(!areas.sendActions->refusedLines().isMarked(line));
}

void CyclesWindowTest::cyclicCounterRestartsAtZero() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    MainControls& c = fx.ui();
    openPort(fx, 2);
    chooseInterval(*c.Com_bo3, QStringLiteral("100"));
    c.Check3->click();
    QTRY_VERIFY(c.lbl_counts->text().toInt() >= 2);

    c.Check3->click();
    const QString stoppedAt = c.lbl_counts->text();
    // 300 ms is three 100 ms intervals with no change, so the timer has really stopped.
    QTest::qWait(300);
    QCOMPARE(c.lbl_counts->text(), stoppedAt);

    c.Check3->click();
    // Starting again resets the counter to 0 at once, not on the first tick.
    QCOMPARE(c.lbl_counts->text(), QStringLiteral("0"));
    QTRY_VERIFY(c.lbl_counts->text().toInt() >= 1);
}

void CyclesWindowTest::cyclicSendResetsPacketCountersEachTime() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    MainControls& c = fx.ui();
    chooseView(fx, 2, false);
    openPort(fx, 2);
    int counterResets = 0;
    QObject::connect(fx.form().areas().sendActions.get(), &SendActions::packetCountersResetAsked,
                     [&counterResets] { ++counterResets; });
    chooseInterval(*c.Com_bo3, QStringLiteral("100"));
    c.Check2->setChecked(false);
    typeInto(*c.Text4, QStringLiteral("ab"));

    c.Check3->click();
    QTRY_VERIFY(c.lbl_counts->text().toInt() >= 3);
    c.Check3->click();

    const int cycles = c.lbl_counts->text().toInt();
    // Each cycle asks for one packet-counter reset and writes "ab" once, so the resets, the writes
    // and the counter all match. Text4 is left unchanged.
    QCOMPARE(counterResets, cycles);
    QCOMPARE(fx.fake(2).writes, QList<QByteArray>(cycles, QByteArray("ab")));
    QCOMPARE(c.Text4->Text(), QStringLiteral("ab"));
}

void CyclesWindowTest::cyclicRhythmOnTheDevice() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    chooseView(fx, 2, false);
    openPort(fx, 2);
    chooseInterval(*c.Com_bo3, QStringLiteral("100"));
    c.Check2->setChecked(false);
    typeInto(*c.Text4, QStringLiteral("Z"));

    c.Check3->click();
    // With the real device at 100 ms intervals, about 20 sends arrive in 2000 ms. The extra 200 ms
    // read after stopping picks up anything still in flight.
    QByteArray received = fx.pty(2).readMaster(2000, 1000);
    c.Check3->click();
    received += fx.pty(2).readMaster(200, 1000);

    const int sends = int(received.count('Z'));
    // Only 'Z' bytes arrived, so the byte count is the send count, and the window's counter must
    // show the same number.
    QCOMPARE(received.size(), sends);
    QVERIFY2(sends >= 18 && sends <= 22, qPrintable(QString::number(sends)));
    QCOMPARE(c.lbl_counts->text(), QString::number(sends));
}

void CyclesWindowTest::generatorTicks_data() {
    QTest::addColumn<QString>("earlierLine");
    QTest::addColumn<QString>("line");
    // Mode 0 increments, 1 decrements and 2 is random, as the row names and the random test show.
    QTest::addColumn<int>("mode"); // index of Opt2
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QByteArray>("lastSent");
    QTest::addColumn<QString>("lineAfter");
    QTest::addColumn<QStringList>("fields");

    using P = QList<int>;
    using F = QStringList;
    // A null string: the empty earlierLine is skipped by the isEmpty check, and a null field entry
    // is skipped by the isNull check.
    const QString none;
    QTest::newRow("increment once") << none << "01 02 03" << 0 << P{2} << 1
                                    << QByteArray("\x01\x03\x03") << "01 03 03" << F{"03"};
    // 02 plus 253 ticks is 0xFF. One tick more, in the next row, wraps to 00.
    QTest::newRow("increment up to FF") << none << "01 02 03" << 0 << P{2} << 253
                                        << QByteArray("\x01\xFF\x03") << "01 FF 03" << F{"FF"};
    QTest::newRow("increment wraps to 00")
        << none << "01 02 03" << 0 << P{2} << 254 << QByteArray("\x01\x00\x03", 3) << "01 00 03"
        << F{"00"};
    QTest::newRow("decrement of 00 gives FF")
        << none << "00 05" << 1 << P{1} << 1 << QByteArray("\xFF\x05") << "FF 05" << F{"FF"};
    QTest::newRow("other separators rebuilt with blanks")
        << none << "01-02-03" << 0 << P{5} << 1 << QByteArray("\x01\x02\x03") << "01 02 03"
        << F{"01"};
    QTest::newRow("no slot ticked sends the line unchanged")
        << none << "01-02-03" << 0 << P{-2} << 2 << QByteArray("\x01\x02\x03") << "01-02-03"
        << F{"02"};
    // The earlier five-token line keeps AA for position 5. The shorter line leaves that byte
    // unsent, while the kept cell still steps from AA to AB.
    QTest::newRow("slot beyond the line changes its kept cell only")
        << "01 02 03 04 AA"
        << "01 02 03" << 0 << P{5} << 1 << QByteArray("\x01\x02\x03") << "01 02 03" << F{"AB"};
    // Two ticked slots on position 2 each add one per tick: 02 becomes 04.
    QTest::newRow("two slots on one position count twice")
        << none << "01 02 03" << 0 << P{2, 2} << 1 << QByteArray("\x01\x04\x03") << "01 04 03"
        << F{"04", "04"};
    QTest::newRow("fifth slot") << none << "01 02 03" << 1 << P{0, 0, 0, 0, 3} << 1
                                << QByteArray("\x01\x02\x02") << "01 02 02"
                                << F{none, none, none, none, "02"};
    QTest::newRow("lower-case token skipped until upper-cased")
        << none << "0a 0b" << 0 << P{1} << 2 << QByteArray("\x0B\x0B") << "0B 0B" << F{"0B"};
    QTest::newRow("empty line sends nothing")
        << none << "" << 0 << P{1} << 1 << QByteArray() << "" << F{"01"};
}

void CyclesWindowTest::generatorTicks() {
    QFETCH(QString, earlierLine);
    QFETCH(QString, line);
    QFETCH(int, mode);
    QFETCH(QList<int>, positions);
    QFETCH(int, ticks);
    QFETCH(QByteArray, lastSent);
    QFETCH(QString, lineAfter);
    QFETCH(QStringList, fields);

    WindowFixture fx(WindowFixture::Ports::Fakes);
    MainControls& c = fx.ui();
    chooseView(fx, 1, true);
    openPort(fx, 1);
    if (!earlierLine.isEmpty())
        typeInto(*c.Text2, earlierLine);
    typeInto(*c.Text2, line);
    c.Opt2[mode]->click();
    setUpSlots(c, positions);
    GeneratorControl& generator = *fx.form().areas().generator;
    const QString counterBefore = c.lbl_counts5->text();

    for (int tick = 0; tick < ticks; ++tick) {
        // Cleared before each tick, so only the last tick's writes are compared with lastSent.
        fx.fake(1).writes.clear();
        generator.Timer4_Timer();
    }

    QCOMPARE(fx.fake(1).writes, oneWritePerByte(lastSent));
    QCOMPARE(c.Text2->Text(), lineAfter);
    const auto slots = generatorSlots(c);
    for (int i = 0; i < fields.size(); ++i) {
        if (!fields[i].isNull())
            QCOMPARE(slots[i].field->Text(), fields[i]);
    }
    // The counter rises by one for every tick, even when the line sends nothing.
    QCOMPARE(c.lbl_counts5->text(), QString::number(counterBefore.toInt() + ticks));
    QCOMPARE(fx.errorLogLines(), QStringList());
}

void CyclesWindowTest::generatorRandomNeverGivesFF() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    MainControls& c = fx.ui();
    chooseView(fx, 1, true);
    openPort(fx, 1);
    typeInto(*c.Text2, QStringLiteral("FF FF"));
    c.Opt2[2]->click();
    setUpSlots(c, {1, 2});
    GeneratorControl& generator = *fx.form().areas().generator;

    // 1000 random ticks of two bytes each give 2000 bytes. Of the 256 byte values, FF never
    // appears and all 255 others do.
    for (int tick = 0; tick < 1000; ++tick)
        generator.Timer4_Timer();

    const QByteArray sent = fx.fake(1).allWritten();
    QCOMPARE(sent.size(), 2000);
    QVERIFY(!sent.contains('\xFF'));
    const QSet<char> values(sent.cbegin(), sent.cend());
    QCOMPARE(values.size(), 255);
}

void CyclesWindowTest::generatorRunsOnItsTimer() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    chooseView(fx, 1, true);
    openPort(fx, 1);
    typeInto(*c.Text2, QStringLiteral("01 02 03"));
    c.Opt2[0]->click();
    setUpSlots(c, {2});
    chooseInterval(*c.Com_bo4, QStringLiteral("100"));

    c.Check7->click();
    QCOMPARE(c.lbl_counts5->text(), QStringLiteral("0"));
    // While the generator runs, Text2, ButSam7 and Command1 are disabled.
    QVERIFY(!c.Text2->isEnabled());
    QVERIFY(!c.ButSam7->isEnabled());
    QVERIFY(!c.Command1->isEnabled());
    const QByteArray received = fx.pty(1).readMaster(3000, 6);
    c.Check7->click();

    // The first two ticks on the wire increment position 2: 01 03 03, then 01 04 03.
    QCOMPARE(received.left(6), QByteArray("\x01\x03\x03\x01\x04\x03"));
    QVERIFY(c.lbl_counts5->text().toInt() >= 2);
    QVERIFY(c.Text2->isEnabled());
    QVERIFY(c.ButSam7->isEnabled());
    QVERIFY(c.Command1->isEnabled());
    const SettingsFile& settings = fx.form().settings();
    // After stopping, the settings read back 0, 0 and 1.
    QCOMPARE(settings.read(Keys::TimeTim4), QStringLiteral("0"));
    QCOMPARE(settings.read(Keys::NewByteNum), QStringLiteral("0"));
    QCOMPARE(settings.read(Keys::BytesNumes), QStringLiteral("1"));
}

void CyclesWindowTest::closingThePortStopsItsCycle_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("generator on port 1") << 1;
    QTest::newRow("cyclic sending on port 2") << 2;
}

void CyclesWindowTest::closingThePortStopsItsCycle() {
    QFETCH(int, port);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    MainControls& c = fx.ui();
    openPort(fx, port);
    QCheckBox& cycle = port == 1 ? *c.Check7 : *c.Check3;
    QLabel& counter = port == 1 ? *c.lbl_counts5 : *c.lbl_counts;
    chooseInterval(port == 1 ? *c.Com_bo4 : *c.Com_bo3, QStringLiteral("100"));
    typeInto(port == 1 ? *c.Text2 : *c.Text4, QStringLiteral("x"));
    cycle.click();
    QTRY_VERIFY(counter.text().toInt() >= 1);

    QTest::mouseClick(port == 1 ? c.ssxpbut1 : c.ButSam2, Qt::LeftButton);

    // Closing the port unticks the cycle box. The 300 ms wait then shows the counter and the
    // writes both frozen.
    QVERIFY(!cycle.isChecked());
    const QString stoppedAt = counter.text();
    const qsizetype writes = fx.fake(port).writes.size();
    QTest::qWait(300);
    QCOMPARE(counter.text(), stoppedAt);
    QCOMPARE(fx.fake(port).writes.size(), writes);
    if (port == 1) {
        // After closing port 1, Text2 is enabled again while ButSam7 and Command1 stay disabled.
        QVERIFY(c.Text2->isEnabled());
        QVERIFY(!c.ButSam7->isEnabled());
        QVERIFY(!c.Command1->isEnabled());
    }
}

QTEST_MAIN(CyclesWindowTest)
#include "tst_cycles_window.moc"
