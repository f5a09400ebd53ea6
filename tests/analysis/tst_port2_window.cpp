#include "analysis/PacketBytes.h"
#include "analysis/widgets/GraphCanvas.h"
#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "analysis/window/DesktopSound.h"
#include "analysis/window/Port2ToolsControl.h"
#include "app/MainControls.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "settings/ProfileFile.h"
#include "settings/SettingKeys.h"
#include "support/WindowFixture.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/ReceivePath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <functional>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr int WaitMs = 3000;
// Long enough for a packet end to have answered if it were going to.
constexpr int SilenceMs = 300;

void click(QAbstractButton* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void setTicked(QAbstractButton* box, bool ticked) {
    if (box->isChecked() != ticked)
        click(box);
}

void typeInto(EntryField* field, const QString& text) {
    field->setText(QString());
    QTest::keyClicks(field->lineEdit(), text);
}

// The lists the deferred start fills from the machine, filled here where that
// has not happened, so that the port-2 list offers the pseudo-terminal.
void ensureListEntries(MainControls& c) {
    if (c.Com_bo2->ListCount() == 0 || !c.Com_bo2->setText(QStringLiteral("COM2")))
        c.Com_bo2->AddItem(QStringLiteral("COM2"));
    for (Com_bo* list : {c.Com_bo9, c.Com_bo10, c.Com_bo11}) {
        if (list->ListCount() == 0)
            for (const QString& entry : bytePositionEntries())
                list->AddItem(entry);
    }
}

// Port 2 open on its pseudo-terminal with 8 data bits, in the given view.
void openPort2(WindowFixture& fx, bool hexView) {
    MainControls& c = fx.ui();
    ensureListEntries(c);
    setTicked(c.Bits2[3], true);
    setTicked(c.params2[hexView ? 0 : 1], true);
    fx.connectPort(2, 2);
    QTRY_VERIFY_WITH_TIMEOUT(fx.form().MSComm2().portOpen(), WaitMs);
}

// The device sends one packet; returns once its packet end has run.
void sendPacket(WindowFixture& fx, const QByteArray& bytes) {
    const int itemsBefore = fx.ui().List1->count();
    QVERIFY(fx.pty(2).writeMaster(bytes));
    QTRY_VERIFY_WITH_TIMEOUT(fx.ui().List1->count() > itemsBefore, WaitMs);
}

// Port 2 open in the HEX view beside port 1, one packet through and quiet
// since, so that what follows starts a packet of its own.
void openQuietPort2(WindowFixture& fx) {
    setTicked(fx.ui().Both_term, true);
    openPort2(fx, true);
    sendPacket(fx, QByteArray("\x01", 1));
    QTest::qWait(100);
}

QString lastListItem(MainControls& c) {
    return c.List1->item(c.List1->count() - 1)->text();
}

QString stored(WindowFixture& fx, const SettingKey& key) {
    return ReadSetting(fx.configPath(), QString::fromLatin1(key.section),
                       QString::fromLatin1(key.key), QStringLiteral("none"));
}

// Bytes the device has received, read straight from the master without
// running any events.
QByteArray readMasterNow(PtyPair& pty, qsizetype atLeast, int timeoutMs) {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < atLeast && clock.elapsed() < timeoutMs) {
        pollfd ready{pty.masterFd(), POLLIN, 0};
        if (::poll(&ready, 1, int(timeoutMs - clock.elapsed())) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, n);
    }
    return got;
}

// With VARNOLT_SHOT_DIR set, the window with both terminals is saved there.
// Counts the paint events of a widget and its children.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    int paints = 0;
    // Layout passes asked of the widget itself.
    int layouts = 0;

    // What the widget itself painted (its children paint in their own coordinates).
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (watched == parent())
                painted += static_cast<QPaintEvent*>(event)->region();
        }
        if (event->type() == QEvent::LayoutRequest && watched == parent())
            ++layouts;
        return false;
    }
};

std::int64_t areaOf(const QRegion& region) {
    std::int64_t area = 0;
    for (const QRect& r : region)
        area += std::int64_t(r.width()) * r.height();
    return area;
}

// Calls `seen` for each event of one type a widget receives.
class EventRecorder : public QObject {
public:
    EventRecorder(QWidget* widget, QEvent::Type type, std::function<void()> seen)
        : type_(type), seen_(std::move(seen)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            seen_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

// The pixels the window shows of a widget, as the backing store holds them,
// against the widget painted afresh in full: a part left unpainted shows.
bool showsWhatItPaints(QWidget* widget) {
    QApplication::processEvents();
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    const QImage shown = widget->screen()
                             ->grabWindow(widget->window()->winId(), at.x(), at.y(),
                                          widget->width(), widget->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !shown.isNull() && shown == fresh;
}

void saveShot(WindowFixture& fx, const QString& name) {
    const QString dir = qEnvironmentVariable("VARNOLT_SHOT_DIR");
    if (dir.isEmpty())
        return;
    setTicked(fx.ui().Both_term, true);
    QApplication::processEvents();
    fx.form().grab().save(QDir(dir).filePath(name));
}

} // namespace

class TestPort2Window : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyAnswersAMatchingPacket_data();
    void replyAnswersAMatchingPacket();
    void packetEndCountsListsAndEndsTheLine();
    void labelClickResetsTheCounters();
    void sendingResetsTheCountersForTheNextPacket();
    void asciiViewAddsTwoEmptyItemsAndNeverReplies();
    void byteMatchCountsEveryOccurrence_data();
    void byteMatchCountsEveryOccurrence();
    void byteMatchFloodPlaysFewSounds();
    void hungSoundServiceDoesNotHoldTheEnd();
    void bottomPanelsExcludeEachOther();
    void boardShowsTheChosenBytes_data();
    void boardShowsTheChosenBytes();
    void graphsFollowThePacket();
    void toolsReadTheLastPositionOfALongPacket_data();
    void toolsReadTheLastPositionOfALongPacket();
    void asciiViewDrawsNoGraphSegment();
    void replyLeavesBeforeThePacketEndReturns();
    void aPacketThatChangesNothingRepaintsNoTool();
    void rxPictureRepaintsOnlyItself();
    void rxPictureIsPaintedWithTheTerminalsFrame();
    void packetListPaintsOnlyTheNewRow_data();
    void packetListPaintsOnlyTheNewRow();
};

void TestPort2Window::replyAnswersAMatchingPacket_data() {
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QByteArray>("expectedReply");
    QTest::addColumn<QString>("replies");

    const QString reply = QStringLiteral("01 83 02 C0 F1");
    const QByteArray replyBytes("\x01\x83\x02\xc0\xf1", 5);
    QTest::newRow("trigger at the start")
        << QByteArray("\x01\x03\x00\x0a", 4) << QStringLiteral("01 03") << replyBytes << "1";
    QTest::newRow("trigger inside the packet")
        << QByteArray("\x02\x01\x03", 3) << QStringLiteral("01 03") << QByteArray() << "0";
    QTest::newRow("trigger ending inside a byte")
        << QByteArray("\x0a\x01", 2) << QStringLiteral("0") << replyBytes << "1";
    QTest::newRow("lower-case trigger")
        << QByteArray("\x0a\x01", 2) << QStringLiteral("0a") << QByteArray() << "0";
}

void TestPort2Window::replyAnswersAMatchingPacket() {
    QFETCH(QByteArray, packet);
    QFETCH(QString, trigger);
    QFETCH(QByteArray, expectedReply);
    QFETCH(QString, replies);

    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, true);
    typeInto(c.txtReplyTrigger, trigger);
    typeInto(c.txtReplyBytes, QStringLiteral("01 83 02 C0 F1"));
    setTicked(c.Check5, true);
    QCOMPARE(c.lbl_counts3->text(), QStringLiteral("0"));

    sendPacket(fx, packet);
    if (expectedReply.isEmpty())
        QCOMPARE(fx.pty(2).readMaster(SilenceMs), QByteArray());
    else
        QCOMPARE(fx.pty(2).readMaster(WaitMs, expectedReply.size()), expectedReply);
    QCOMPARE(c.lbl_counts3->text(), replies);
}

void TestPort2Window::packetEndCountsListsAndEndsTheLine() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, true);
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("000/000"));

    sendPacket(fx, QByteArray("\x01\x03\x00\x0a", 4));
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("1/4"));
    QCOMPARE(lastListItem(c), QStringLiteral("01 03 00 0A"));
    QCOMPARE(c.txtTerminal2->text(), QStringLiteral("01 03 00 0A \n"));
    // Idle comes back a stream frame after the packet's end.
    QTRY_COMPARE_WITH_TIMEOUT(c.imgRx2->pixmap().toImage(), c.imgLed[2]->pixmap().toImage(),
                              WaitMs);

    sendPacket(fx, QByteArray("\xff\x10", 2));
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("2/6"));
    QCOMPARE(c.txtTerminal2->text(), QStringLiteral("01 03 00 0A \nFF 10 \n"));
}

void TestPort2Window::labelClickResetsTheCounters() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, true);
    sendPacket(fx, QByteArray("\x01\x02\x03", 3));
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("1/3"));

    QTest::mouseClick(c.Label4[5], Qt::LeftButton);
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("0/0"));

    sendPacket(fx, QByteArray("\x01\x02", 2));
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("1/2"));
}

void TestPort2Window::sendingResetsTheCountersForTheNextPacket() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, true);
    sendPacket(fx, QByteArray("\x01\x02\x03", 3));
    sendPacket(fx, QByteArray("\x01\x02\x03", 3));
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("2/6"));

    typeInto(c.Text4, QStringLiteral("AA"));
    QTest::mouseClick(c.ButSam6, Qt::LeftButton);
    QCOMPARE(fx.pty(2).readMaster(WaitMs, 1), QByteArray("\xaa", 1));
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("2/6"));

    sendPacket(fx, QByteArray("\x05", 1));
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("1/1"));
}

void TestPort2Window::asciiViewAddsTwoEmptyItemsAndNeverReplies() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, false);
    typeInto(c.txtReplyTrigger, QStringLiteral("4"));
    typeInto(c.txtReplyBytes, QStringLiteral("01 02"));
    setTicked(c.Check5, true);

    const int before = c.List1->count();
    sendPacket(fx, QByteArray("AB"));
    QCOMPARE(c.List1->count(), before + 2);
    QCOMPARE(c.List1->item(before)->text(), QString());
    QCOMPARE(c.List1->item(before + 1)->text(), QString());
    QCOMPARE(c.Label4[7]->text(), QStringLiteral("1/0"));
    QCOMPARE(fx.pty(2).readMaster(SilenceMs), QByteArray());
    QCOMPARE(c.lbl_counts3->text(), QStringLiteral("0"));
}

void TestPort2Window::byteMatchCountsEveryOccurrence_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QString>("occurrences");

    QTest::newRow("two whole bytes twice")
        << QStringLiteral("55 AA") << QByteArray("\x55\xaa\x01\x55\xaa", 5) << "2";
    QTest::newRow("overlapping") << QStringLiteral("A") << QByteArray("\xaa", 1) << "2";
    QTest::newRow("across a byte boundary")
        << QStringLiteral("1 0") << QByteArray("\x01\x02", 2) << "1";
    QTest::newRow("absent") << QStringLiteral("FF") << QByteArray("\x01\x02", 2) << "0";
}

void TestPort2Window::byteMatchCountsEveryOccurrence() {
    QFETCH(QString, pattern);
    QFETCH(QByteArray, packet);
    QFETCH(QString, occurrences);

    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, true);
    typeInto(c.txtSoundBytes, pattern);
    setTicked(c.Check4, true);
    QCOMPARE(c.lbl_counts2->text(), QStringLiteral("0"));

    sendPacket(fx, packet);
    QCOMPARE(c.lbl_counts2->text(), occurrences);
    // One sound for the packet however many matches it holds, none without.
    QCOMPARE(fx.form().areas().port2Tools->sound().started(), occurrences == "0" ? 0 : 1);

    // Ticking again starts the count afresh.
    setTicked(c.Check4, false);
    QCOMPARE(c.lbl_counts2->text(), occurrences);
    setTicked(c.Check4, true);
    QCOMPARE(c.lbl_counts2->text(), QStringLiteral("0"));
}

void TestPort2Window::byteMatchFloodPlaysFewSounds() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, true);
    typeInto(c.txtSoundBytes, QStringLiteral("0"));
    setTicked(c.Check4, true);
    const DesktopSound& sound = fx.form().areas().port2Tools->sound();

    // Every byte 00 matches twice; the counter takes every match, the speaker
    // only a few sounds a second. No sound device is needed for any of it.
    QElapsedTimer elapsed;
    elapsed.start();
    const int packets = 8;
    for (int i = 0; i < packets; ++i)
        sendPacket(fx, QByteArray(500, '\0'));
    const qint64 ms = elapsed.elapsed();
    QCOMPARE(c.lbl_counts2->text(), QString::number(packets * 1000));
    QVERIFY(sound.started() >= 1);
    QVERIFY2(sound.started() <= 1 + ms / DesktopSound::gapMs,
             qPrintable(QStringLiteral("%1 sounds in %2 ms").arg(sound.started()).arg(ms)));
}

// A sound service that never answers: the end waits for it a bounded time.
void TestPort2Window::hungSoundServiceDoesNotHoldTheEnd() {
    // Shared with the sound thread, which outlives the test's own frame.
    const auto started = std::make_shared<std::atomic<bool>>(false);
    const auto release = std::make_shared<std::atomic<bool>>(false);
    auto sound = std::make_unique<DesktopSound>(nullptr, [started, release] {
        *started = true;
        while (!*release)
            QThread::msleep(5);
    });
    sound->play();
    QTRY_VERIFY(*started);
    QElapsedTimer clock;
    clock.start();
    sound.reset();
    const qint64 ended = clock.elapsed();
    *release = true;
    QVERIFY2(ended < 10 * DesktopSound::exitWaitMs, qPrintable(QString::number(ended)));
}

void TestPort2Window::bottomPanelsExcludeEachOther() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    const QColor green(192, 255, 192);
    QVERIFY(c.Pict_tablo->isHidden());
    QVERIFY(c.Pict_graf->isHidden());

    click(c.Check16);
    QTRY_VERIFY_WITH_TIMEOUT(!c.Pict_tablo->isHidden(), WaitMs);
    QCOMPARE(c.Picture4[5]->palette().color(QPalette::Window), green);
    QCOMPARE(c.Check16->palette().color(QPalette::Window), green);
    const int terminalHeightWithBoards = c.Picture11->height();

    click(c.Check12);
    QTRY_VERIFY_WITH_TIMEOUT(!c.Pict_graf->isHidden(), WaitMs);
    QVERIFY(!c.Check16->isChecked());
    QVERIFY(c.Pict_tablo->isHidden());
    QCOMPARE(c.Picture4[5]->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(c.Picture11->height() != terminalHeightWithBoards);

    click(c.Check16);
    QTRY_VERIFY_WITH_TIMEOUT(!c.Pict_tablo->isHidden(), WaitMs);
    QVERIFY(!c.Check12->isChecked());
    QVERIFY(c.Pict_graf->isHidden());
    QCOMPARE(c.Picture11->height(), terminalHeightWithBoards);

    click(c.Check16);
    QTRY_VERIFY_WITH_TIMEOUT(c.Pict_tablo->isHidden(), WaitMs);
    QVERIFY(c.Pict_graf->isHidden());
}

void TestPort2Window::boardShowsTheChosenBytes_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("shown");

    QTest::newRow("one byte") << 0 << 3 << 4 << "255";
    QTest::newRow("two bytes, left high") << 1 << 3 << 4 << "65285";
    QTest::newRow("two bytes, swapped") << 1 << 4 << 3 << "1535";
    QTest::newRow("left just past the packet") << 1 << 5 << 4 << "5";
}

void TestPort2Window::boardShowsTheChosenBytes() {
    QFETCH(int, width);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QString, shown);

    WindowFixture fx;
    MainControls& c = fx.ui();
    VirtualBoardRows& rows = fx.form().areas().port2Tools->boardRows();
    VirtualBoardPanel& boards = fx.form().areas().port2Tools->boardPanel();
    openPort2(fx, true);
    const int row = 2;

    click(c.Check16);
    QTRY_VERIFY_WITH_TIMEOUT(!c.Pict_tablo->isHidden(), WaitMs);
    click(rows.vits[row]);
    QVERIFY(!boards.pictur_tablo[row]->isHidden());
    click(rows.h_buts[row][1 - width]);
    click(rows.h_buts[row][width]);
    rows.com_but[2 * row]->setListIndex(left - 1);
    rows.com_but[2 * row + 1]->setListIndex(right - 1);
    QCOMPARE(stored(fx, Keys::BoardWidths[row]), QString::number(width));
    QCOMPARE(stored(fx, Keys::BoardBytes[row][0]), QString::number(left - 1));
    QCOMPARE(stored(fx, Keys::BoardBytes[row][1]), QString::number(right - 1));

    sendPacket(fx, QByteArray("\x10\x20\xff\x05", 4));
    QCOMPARE(boards.n_pictur_tablo[row]->text(), shown);
    QCOMPARE(boards.n_pictur_tablo[0]->text(), QStringLiteral("0"));
    const QLabel* number = boards.n_pictur_tablo[row];
    QVERIFY(QFontMetrics(number->font()).horizontalAdvance(shown) <=
            boards.pictur_tablo[row]->width());

    if (width == 1 && left == 3)
        saveShot(fx, QStringLiteral("port2_boards.png"));
}

// In the ASCII view a packet has no packet text: the value fields keep what
// they showed and no segment is drawn, for nothing was measured.
void TestPort2Window::asciiViewDrawsNoGraphSegment() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    GraphCanvas& canvas = *fx.form().areas().port2Tools->graphPanel().Picture13;
    openPort2(fx, true);
    c.Com_bo9->setText(QStringLiteral("1"));
    click(c.Check12);
    QTRY_VERIFY_WITH_TIMEOUT(!c.Pict_graf->isHidden(), WaitMs);
    setTicked(c.Check13, true);
    sendPacket(fx, QByteArray("\x64", 1));
    QCOMPARE(canvas.trace(0).segments().size(), 1);

    setTicked(c.params2[1], true);
    sendPacket(fx, QByteArray("AB"));
    sendPacket(fx, QByteArray("CD"));
    QCOMPARE(c.txtGraphValue1->Text(), QStringLiteral("64"));
    QCOMPARE(canvas.trace(0).segments().size(), 1);
}

// The tools read the packet's start, the list all of it: a long packet gives
// the value fields its bytes up to the last position of the lists.
void TestPort2Window::toolsReadTheLastPositionOfALongPacket_data() {
    QTest::addColumn<int>("packetBytes");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first of 300") << 300 << "1"
                                  << "00";
    QTest::newRow("last position of 300") << 300 << "40"
                                          << "27";
    QTest::newRow("last position of exactly 40") << 40 << "40"
                                                 << "27";
    QTest::newRow("just past a packet of 39") << 39 << "40"
                                              << "";
}

void TestPort2Window::toolsReadTheLastPositionOfALongPacket() {
    QFETCH(int, packetBytes);
    QFETCH(QString, position);
    QFETCH(QString, shown);
    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, true);
    QVERIFY(c.Com_bo9->setText(position));
    QByteArray packet;
    for (int i = 0; i < packetBytes; ++i)
        packet.append(char(i));
    sendPacket(fx, packet);
    QCOMPARE(c.txtGraphValue1->Text(), shown);
    const QString item = c.List1->packetText(c.List1->count() - 1);
    QCOMPARE(item.size(), packetBytes * 3 - 1);
    QVERIFY(item.endsWith(
        QStringLiteral("%1").arg((packetBytes - 1) % 256, 2, 16, QLatin1Char('0')).toUpper()));
}

void TestPort2Window::graphsFollowThePacket() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    GraphCanvas& canvas = *fx.form().areas().port2Tools->graphPanel().Picture13;
    openPort2(fx, true);
    c.Com_bo9->setText(QStringLiteral("3"));
    c.Com_bo10->setText(QStringLiteral("1"));
    c.Com_bo11->setText(QStringLiteral("5"));
    QCOMPARE(stored(fx, Keys::GraphBytes[0]), QStringLiteral("2"));
    QCOMPARE(stored(fx, Keys::GraphBytes[1]), QStringLiteral("0"));
    QCOMPARE(stored(fx, Keys::GraphBytes[2]), QStringLiteral("4"));

    // Value fields follow every packet even while the graphs are off.
    sendPacket(fx, QByteArray("\x10\x20\xc8\x05", 4));
    QCOMPARE(c.txtGraphValue1->Text(), QStringLiteral("C8"));
    QCOMPARE(c.txtGraphValue2->Text(), QStringLiteral("10"));
    QCOMPARE(c.txtGraphValue3->Text(), QString());
    QVERIFY(canvas.trace(0).segments().isEmpty());

    click(c.Check12);
    QTRY_VERIFY_WITH_TIMEOUT(!c.Pict_graf->isHidden(), WaitMs);
    setTicked(c.Check13, true);
    setTicked(c.Check15, true);
    const QList<QByteArray> packets{QByteArray("\x00\x00\x00", 3), QByteArray("\x01\x02\xc8", 3),
                                    QByteArray("\x01\x02\x64\x00", 4)};
    for (const QByteArray& packet : packets)
        sendPacket(fx, packet);

    const QList<GraphSegment> expected{{10, 128, 20, 128}, {20, 128, 30, 98}, {30, 98, 40, 113}};
    QCOMPARE(canvas.trace(0).segments(), expected);
    QVERIFY(canvas.trace(1).segments().isEmpty());
    // Position 5 is past a 3-byte packet and just past the 4-byte one: 0 twice more.
    QCOMPARE(canvas.trace(2).segments().size(), 3);
    QCOMPARE(canvas.trace(2).segments().last(), (GraphSegment{30, 128, 40, 128}));

    saveShot(fx, QStringLiteral("port2_graphs.png"));

    // The restore at start puts every trace back to its beginning.
    fx.form().areas().port2Tools->resetGraphs();
    QVERIFY(canvas.trace(0).segments().isEmpty());
    sendPacket(fx, QByteArray("\x01\x02\x0a", 3));
    QCOMPARE(canvas.trace(0).segments(), (QList<GraphSegment>{{10, 128, 20, 126}}));
}

// The reply goes out inside the packet end: its bytes are on the line when the
// packet end returns, before any event runs. The time is printed, not checked.
void TestPort2Window::replyLeavesBeforeThePacketEndReturns() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    openPort2(fx, true);
    typeInto(c.txtReplyTrigger, QStringLiteral("01 03"));
    typeInto(c.txtReplyBytes, QStringLiteral("01 83 02 C0 F1"));
    setTicked(c.Check5, true);

    Port2ToolsControl& tools = *fx.form().areas().port2Tools;
    PortReceiver& receiver = fx.form().areas().receivePath->port2();
    QByteArray onTheLine;
    qint64 packetEndUs = -1;
    qint64 readableUs = -1;
    receiver.setPacketEnd([&] {
        QElapsedTimer clock;
        clock.start();
        tools.runPacketEnd();
        packetEndUs = clock.nsecsElapsed() / 1000;
        onTheLine = readMasterNow(fx.pty(2), 1, WaitMs);
        readableUs = clock.nsecsElapsed() / 1000;
    });

    sendPacket(fx, QByteArray("\x01\x03\x00\x0a", 4));
    QVERIFY(!onTheLine.isEmpty());
    QCOMPARE(onTheLine.at(0), '\x01');
    qInfo("packet end ran in %lld us; first reply byte readable on the device after %lld us",
          packetEndUs, readableUs);
}

// The tools' fields and boards repaint only when what they show changes: the
// same packet twice paints them once.
void TestPort2Window::aPacketThatChangesNothingRepaintsNoTool() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    VirtualBoardPanel& boards = fx.form().areas().port2Tools->boardPanel();
    VirtualBoardRows& rows = fx.form().areas().port2Tools->boardRows();
    setTicked(c.Both_term, true);
    openPort2(fx, true);
    click(c.Check16);
    QTRY_VERIFY_WITH_TIMEOUT(!c.Pict_tablo->isHidden(), WaitMs);
    if (boards.pictur_tablo[0]->isHidden())
        click(rows.vits[0]);
    c.Com_bo9->setText(QStringLiteral("1"));
    QVERIFY(c.txtGraphValue1->isVisible());
    QVERIFY(boards.n_pictur_tablo[0]->isVisible());

    PaintCounter field(c.txtGraphValue1);
    PaintCounter board(boards.n_pictur_tablo[0]);
    const QByteArray packet("\x10\x20\xc8\x05", 4);
    sendPacket(fx, packet);
    QCOMPARE(c.txtGraphValue1->Text(), QStringLiteral("10"));
    QTRY_VERIFY_WITH_TIMEOUT(field.paints > 0 && board.paints > 0, WaitMs);
    QTest::qWait(100);
    field.paints = board.paints = 0;
    sendPacket(fx, packet);
    QTest::qWait(100);
    QCOMPARE(field.paints, 0);
    QCOMPARE(board.paints, 0);
}

// Rx changes picture at every packet's start and end: that repaints the
// picture alone, neither the row of indicators behind it nor its layout.
void TestPort2Window::rxPictureRepaintsOnlyItself() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    openQuietPort2(fx);

    auto* row = new PaintCounter(c.Picture10);
    const qint64 idlePicture = c.imgRx2->pixmap().cacheKey();
    sendPacket(fx, QByteArray("\x01\x03\x00\x0a", 4));
    // Idle comes back a stream frame after the packet's end.
    QTRY_COMPARE_WITH_TIMEOUT(c.imgRx2->pixmap().cacheKey(), idlePicture, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(row->paints > 0, WaitMs);
    QTest::qWait(100);
    QCOMPARE(areaOf(row->painted), 0);
    QCOMPARE(row->layouts, 0);
}

// The Rx picture of a packet's start changes at once and is painted in the
// same pass as the terminal's frame that shows the packet's bytes, not in a
// pass of its own; the screen ends up showing the picture as it is.
void TestPort2Window::rxPictureIsPaintedWithTheTerminalsFrame() {
    WindowFixture fx;
    MainControls& c = fx.ui();
    openQuietPort2(fx);

    QElapsedTimer clock;
    clock.start();
    QList<qint64> pictureAt;
    QList<qint64> terminalAt;
    EventRecorder picturePaints(c.imgRx2, QEvent::Paint,
                                [&] { pictureAt << clock.nsecsElapsed(); });
    EventRecorder terminalPaints(c.txtTerminal2->viewport(), QEvent::Paint,
                                 [&] { terminalAt << clock.nsecsElapsed(); });
    const int itemsBefore = c.List1->count();
    QVERIFY(fx.pty(2).writeMaster(QByteArray("\x01\x03", 2)));
    QTRY_VERIFY_WITH_TIMEOUT(!pictureAt.isEmpty(), WaitMs);
    QCOMPARE(c.imgRx2->pixmap().toImage(), c.imgLed[3]->pixmap().toImage());
    QVERIFY(!terminalAt.isEmpty());
    // Painted one right after the other, in one pass.
    QVERIFY2(std::abs(pictureAt.first() - terminalAt.first()) < 2'000'000,
             qPrintable(QStringLiteral("%1 ns apart").arg(pictureAt.first() - terminalAt.first())));
    QTRY_VERIFY_WITH_TIMEOUT(c.List1->count() > itemsBefore, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(c.imgRx2->pixmap().toImage(), c.imgLed[2]->pixmap().toImage(),
                              WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(showsWhatItPaints(c.imgRx2), WaitMs);
}

void TestPort2Window::packetListPaintsOnlyTheNewRow_data() {
    QTest::addColumn<bool>("keepNewest");
    QTest::addColumn<bool>("listFull");
    QTest::newRow("newest kept in view") << true << true;
    QTest::newRow("list left where it is") << false << true;
    QTest::newRow("room below the rows") << false << false;
}

// A packet adds a row below the others: the list paints that row (and the
// moved selection) when it is in view, nothing when it stays below, and what
// the window shows is the list as it is.
void TestPort2Window::packetListPaintsOnlyTheNewRow() {
    QFETCH(bool, keepNewest);
    QFETCH(bool, listFull);
    WindowFixture fx;
    MainControls& c = fx.ui();
    setTicked(c.Both_term, true);
    openPort2(fx, true);
    click(c.Option1[1]);
    QTRY_VERIFY_WITH_TIMEOUT(c.List1->isVisible(), WaitMs);
    setTicked(c.Check6, keepNewest);
    QWidget* rows = c.List1->viewport();
    sendPacket(fx, QByteArray("\x00", 1));
    const int rowHeight = c.List1->visualItemRect(c.List1->item(0)).height();
    QVERIFY(rowHeight > 0);
    // More packets than the list shows rows, or one row more.
    for (int i = 1; i < (listFull ? rows->height() / rowHeight + 3 : 1); ++i)
        sendPacket(fx, QByteArray(1, char(i)));
    QTRY_VERIFY_WITH_TIMEOUT(showsWhatItPaints(rows), WaitMs);

    auto* counter = new PaintCounter(rows);
    // The list's frame and the panel under it lie under the scroll bars only.
    auto* frame = new PaintCounter(c.List1);
    auto* panel = new PaintCounter(c.Picture11);
    sendPacket(fx, QByteArray("\x01\x03\x00\x0a", 4));
    QCOMPARE(lastListItem(c), QStringLiteral("01 03 00 0A"));
    const QRect newRow = c.List1->visualItemRect(c.List1->item(c.List1->count() - 1));
    const bool inView = keepNewest || !listFull;
    QCOMPARE(rows->rect().intersects(newRow), inView);
    if (inView)
        QTRY_VERIFY_WITH_TIMEOUT(counter->painted.contains(newRow), WaitMs);
    QTest::qWait(100);
    // The new row and the row that lost the selection, not the whole list.
    QVERIFY2(areaOf(counter->painted) <= (inView ? 3 : 0) * rowHeight * rows->width(),
             qPrintable(QString::number(areaOf(counter->painted))));
    QCOMPARE(areaOf(frame->painted), 0);
    QCOMPARE(areaOf(panel->painted), 0);
    QVERIFY(showsWhatItPaints(rows));
    if (c.List1->verticalScrollBar()->isVisible())
        QVERIFY(showsWhatItPaints(c.List1->verticalScrollBar()));
}

QTEST_MAIN(TestPort2Window)
#include "tst_port2_window.moc"
