/*
 * Tests the window's receive path from the device's end. Bytes written by a pseudo-terminal
 * device, or fed to a fake port, reach each port's terminal in HEX or ASCII view. The packet timer
 * cuts the stream into packets, and in HEX view each packet end adds a line break. Rx and Tx
 * indicators switch between the lit and idle LED pictures, port 2's packets go whole to List1, and
 * a packet-time choice sets the timer interval and a settings key. PaintedPictures records what an
 * indicator showed at its paints, so a flicker hidden by the final state is still caught.
 */
#include "WindowSteps.h"

#include "app/WindowAreas.h"
#include "codecs/HexCodec.h"
#include "settings/SettingKeys.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/ReceivePath.h"

#include <QLabel>
#include <QLineEdit>

#include <unistd.h>

using namespace WindowSteps;

namespace {

// One port's terminal, its two view options and its packet-time list; the option at index 0 is HEX
// and the one at index 1 is ASCII, as portView picks them.
struct PortView {
    TerminalView* terminal;
    QRadioButton* hex;
    QRadioButton* ascii;
    Com_bo* packetTime;
};

PortView portView(WindowFixture& fx, int port) {
    auto& c = fx.ui();
    if (port == 1)
        return {c.txtTerminal, c.params[0], c.params[1], c.Com_bo1};
    return {c.txtTerminal2, c.params2[0], c.params2[1], c.Combo4};
}

// The port's view chosen; port 2 reached through "2 терминал".
PortView showInView(WindowFixture& fx, int port, bool ascii) {
    if (port == 2)
        showPort2(fx);
    PortView v = portView(fx, port);
    // choose clicks the other option first when this one is already on, so the view's handler runs
    // even for the start-up choice.
    if (ascii)
        choose(v.ascii, v.hex);
    else
        choose(v.hex, v.ascii);
    return v;
}

// Port open in the chosen view.
PortView openInView(WindowFixture& fx, int port, bool ascii) {
    // The view is set before the port opens, so the first bytes already arrive in it.
    const PortView v = showInView(fx, port, ascii);
    connectPort(fx, port, port);
    return v;
}

// Compares pixels, not pixmap identity, so a copy of an LED picture counts as showing it.
bool shows(const QLabel* indicator, const QLabel* picture) {
    return indicator->pixmap().toImage() == picture->pixmap().toImage();
}

ReceivePath& receivePath(WindowFixture& fx) {
    return *fx.form().areas().receivePath;
}

// The pictures an indicator showed at its paints, each change once.
class PaintedPictures : public QObject {
public:
    // Parented to the label, it is deleted with the label, and it filters the label's own events.
    explicit PaintedPictures(QLabel* label) : QObject(label), label_(label) {
        label->installEventFilter(this);
    }
    QList<qint64> pictures;

protected:
    // Takes the pixmap's cache key at each paint and appends it only when it differs from the last
    // entry; a picture set and undone between two paints leaves no entry. Returning false lets the
    // paint go on.
    bool eventFilter(QObject*, QEvent* event) override {
        const qint64 shown = label_->pixmap().cacheKey();
        if (event->type() == QEvent::Paint && (pictures.isEmpty() || pictures.last() != shown))
            pictures << shown;
        return false;
    }

private:
    QLabel* label_;
};

} // namespace

class TestReceiveWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bytesShownInTheView_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterPacketEnd");
        // ASCII shows CR LF as a single "\n" at once. HEX shows all three bytes and gets its "\n"
        // only when the packet ends.
        QTest::newRow("port 1 ASCII") << 1 << true << "A\n"
                                      << "A\n";
        QTest::newRow("port 1 HEX") << 1 << false << "41 0D 0A "
                                    << "41 0D 0A \n";
        QTest::newRow("port 2 ASCII") << 2 << true << "A\n"
                                      << "A\n";
        QTest::newRow("port 2 HEX") << 2 << false << "41 0D 0A "
                                    << "41 0D 0A \n";
    }
    void bytesShownInTheView() {
        QFETCH(int, port);
        QFETCH(bool, ascii);
        QFETCH(QString, shown);
        QFETCH(QString, afterPacketEnd);
        WindowFixture fx;
        const PortView v = openInView(fx, port, ascii);
        // 200 ms leaves time to see the text before the packet end adds its break.
        choosePacketTime(v.packetTime, 200);
        QLabel* rx = port == 1 ? fx.ui().imgRx : fx.ui().imgRx2;

        QVERIFY(fx.pty(port).writeMaster(QByteArray("\x41\x0D\x0A", 3)));
        QTRY_COMPARE(v.terminal->text(), shown);
        // Rx turns active with the frame that shows the bytes.
        QTRY_VERIFY(!v.terminal->frameScheduled());
        QVERIFY(shows(rx, fx.ui().imgLed[3]));
        // Rx goes back to the idle picture, imgLed[2], when the packet timer runs out, and by then
        // the break is in the text.
        QTRY_VERIFY(shows(rx, fx.ui().imgLed[2]));
        QCOMPARE(v.terminal->text(), afterPacketEnd);
        // No receive step wrote to ErrorLog.txt.
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    void rxStaysLitWhileTheNextPacketFollowsAtOnce_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("ascii");
        QTest::newRow("port 1 ASCII") << 1 << true;
        QTest::newRow("port 1 HEX") << 1 << false;
        QTest::newRow("port 2 HEX, the packet tools' end") << 2 << false;
    }
    // A stream cut into packets by the packet time: the next packet's bytes
    // come right at the previous packet's end. Rx shows the stream and does
    // not flicker to idle between them; once the port falls silent, it goes
    // idle.
    void rxStaysLitWhileTheNextPacketFollowsAtOnce() {
        QFETCH(int, port);
        QFETCH(bool, ascii);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        const PortView v = showInView(fx, port, ascii);
        choosePacketTime(v.packetTime, 200);
        QLabel* rx = port == 1 ? fx.ui().imgRx : fx.ui().imgRx2;
        PortReceiver& receiver = port == 1 ? receivePath(fx).port1() : receivePath(fx).port2();
        QTimer& packetTimer = receiver.packetTimer();

        // Cache keys identify the idle and lit LED pictures in the list that PaintedPictures
        // keeps.
        const qint64 idle = fx.ui().imgLed[2]->pixmap().cacheKey();
        const qint64 lit = fx.ui().imgLed[3]->pixmap().cacheKey();
        // Owned by the label through its parent, so no delete is needed.
        auto* painted = new PaintedPictures(rx);
        fx.fake(port).receive("A");
        QTRY_VERIFY(painted->pictures.endsWith(lit));
        int ends = 0;
        bool litAtFirstEnd = false;
        // At the first packet end, Rx is sampled and B is delivered from inside the handler,
        // before control returns to the event loop, so no paint can fall between the two packets.
        connect(&receiver, &PortReceiver::packetEnded, this, [&] {
            if (++ends > 1)
                return;
            litAtFirstEnd = shows(rx, fx.ui().imgLed[3]);
            fx.fake(port).receive("B");
        });
        // The 2000 ms timeouts leave ample room past the 200 ms packet time.
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 2000);
        QVERIFY(litAtFirstEnd);
        // The timer runs again because B opened the second packet.
        QVERIFY(packetTimer.isActive());
        QTRY_COMPARE_WITH_TIMEOUT(ends, 2, 2000);
        QTRY_VERIFY(shows(rx, fx.ui().imgLed[2]));
        // In HEX each packet end adds a break, so A and B land on separate lines; in ASCII they
        // run together.
        QVERIFY(
            v.terminal->text().contains(ascii ? QStringLiteral("AB") : QStringLiteral("41 \n42 ")));
        // Lit once for both packets, idle after them, never idle between.
        QTRY_VERIFY(painted->pictures.endsWith(idle));
        QList<qint64> sinceLit = painted->pictures;
        // Drops what was painted before the first lit picture, such as the idle one at start; the
        // rest must then be exactly lit followed by idle.
        sinceLit.remove(0, sinceLit.indexOf(lit));
        QCOMPARE(sinceLit, QList<qint64>({lit, idle}));
    }

    void port2PacketCollectedOverNotifications() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        choose(fx.ui().params2[0], fx.ui().params2[1]);
        choosePacketTime(fx.ui().Combo4, 200);
        // Two one-byte notifications within the 200 ms packet time make one packet.
        fx.fake(2).receive(QByteArray("\x01", 1));
        fx.fake(2).receive(QByteArray("\xFF", 1));
        // tmrRxLED2 is port 2's packet timer; while it runs, the packet is still open.
        QVERIFY(receivePath(fx).tmrRxLED2().isActive());
        QCOMPARE(fx.ui().txtTerminal2->text(), QStringLiteral("01 FF "));
        // packetHex grows as bytes arrive, before the packet ends.
        QCOMPARE(receivePath(fx).port2().packetHex(), QStringLiteral("01 FF "));
        QTRY_VERIFY(!receivePath(fx).tmrRxLED2().isActive());
        // The packet end took the packet: the next one starts empty.
        QCOMPARE(receivePath(fx).port2().packetHex(), QString());
        // packet().bytes keeps the finished packet after packetHex is cleared, and List1's newest
        // row shows it without the trailing space.
        QCOMPARE(receivePath(fx).port2().packet().bytes, QByteArray("\x01\xFF"));
        QCOMPARE(fx.ui().List1->item(fx.ui().List1->count() - 1)->text(), QStringLiteral("01 FF"));
    }

    void longPacketReachesTheToolsWhole() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        choose(fx.ui().params2[0], fx.ui().params2[1]);
        choosePacketTime(fx.ui().Combo4, 200);
        QString expected;
        for (int i = 0; i < 20; ++i) {
            const char byte = char(0x10 + i);
            // Twenty notifications of 1000 equal bytes, all in one packet: 20000 bytes as "XX "
            // text give 20000 × 3 − 1 = 59999 characters once the last space is cut.
            fx.fake(2).receive(QByteArray(1000, byte));
            expected += QStringLiteral("%1 ")
                            .arg(0x10 + i, 2, 16, QLatin1Char('0'))
                            .toUpper()
                            .repeated(1000);
        }
        expected.chop(1);
        QTRY_VERIFY(!receivePath(fx).tmrRxLED2().isActive());
        QCOMPARE(packetText(receivePath(fx).port2().packet().bytes).size(), 20000 * 3 - 1);
        QCOMPARE(packetText(receivePath(fx).port2().packet().bytes), expected);
        // The row shows the packet's start; the list gives all of it.
        const int last = fx.ui().List1->count() - 1;
        QCOMPARE(fx.ui().List1->packetText(last), expected);
        // The row shows only kShownChars characters, while packetText gives the whole packet.
        QCOMPARE(fx.ui().List1->item(last)->text(), expected.left(PacketListView::kShownChars));
    }

    void port2AsciiViewCollectsNoPacket() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        choose(fx.ui().params2[1], fx.ui().params2[0]);
        // A stale value is planted first, so the check shows that an ASCII receive leaves the
        // packet empty rather than keeping it.
        receivePath(fx).port2().packet().bytes = QByteArray("stale");
        fx.fake(2).receive("AB");
        QCOMPARE(fx.ui().txtTerminal2->text(), QStringLiteral("AB"));
        QCOMPARE(receivePath(fx).port2().packet().bytes, QByteArray());
        QCOMPARE(receivePath(fx).port2().packetHex(), QString());
    }

    void largeNotificationShownWhole() {
        WindowFixture fx;
        const PortView v = openInView(fx, 1, false);
        QByteArray bytes;
        for (int i = 0; i < 300; ++i)
            bytes.append(char(i));
        QVERIFY(fx.pty(1).writeMaster(bytes));
        // 300 bytes as "XX " make 900 characters once line breaks are removed; the last byte is
        // 299 masked to 8 bits, 0x2B.
        QTRY_COMPARE(v.terminal->text().remove(u'\n').size(), 900);
        QVERIFY(v.terminal->text().startsWith(QStringLiteral("00 01 02 ")));
        QVERIFY(v.terminal->text().remove(u'\n').endsWith(QStringLiteral("2A 2B ")));
    }

    void emptyNotificationStartsAPacket() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        choose(fx.ui().params2[0], fx.ui().params2[1]);
        // An empty notification shows nothing and collects nothing, yet it starts the packet timer
        // and lights Rx.
        fx.fake(2).receive({});
        QCOMPARE(fx.ui().txtTerminal2->text(), QString());
        QCOMPARE(receivePath(fx).port2().packet().bytes, QByteArray());
        QVERIFY(receivePath(fx).tmrRxLED2().isActive());
        QVERIFY(shows(fx.ui().imgRx2, fx.ui().imgLed[3]));
    }

    void otherEventCodesChangeNothing() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        // Bytes wait in the fake but no receive event is raised; none of the codes raised may read
        // them or start an indicator timer.
        fx.fake(1).queueInput("AB");
        for (int code : {0, 6, 7, 1008})
            fx.fake(1).raise(code);
        QCOMPARE(fx.ui().txtTerminal->text(), QString());
        QVERIFY(!receivePath(fx).tmrRxLED().isActive());
        QVERIFY(!receivePath(fx).tmrTxLED().isActive());
    }

    void packetEndTakesEveryByteThatArrivedBefore_data() {
        QTest::addColumn<int>("port");
        QTest::newRow("port 1") << 1;
        QTest::newRow("port 2") << 2;
    }
    // Bytes arrive while a packet is under way and the window is busy; the
    // batch pause and the packet timer then run out in one pass of the event
    // loop, the pause first. The packet end must still take those bytes: they
    // came before it, so they are the end of this packet, not the start of
    // the next.
    void packetEndTakesEveryByteThatArrivedBefore() {
        QFETCH(int, port);
        WindowFixture fx;
        const PortView v = openInView(fx, port, false);
        // 40 ms is shorter than the 100 ms sleep below, so the packet timer and the batch pause
        // both run out while the thread sleeps.
        choosePacketTime(v.packetTime, 40);
        const QTimer& packetTimer =
            port == 1 ? receivePath(fx).tmrRxLED() : receivePath(fx).tmrRxLED2();

        QVERIFY(fx.pty(port).writeMaster(QByteArray("\x01", 1)));
        // Events run only until the first bytes are in: the pause has just begun.
        QDeadlineTimer deadline(5000);
        // Events are processed in small steps only until the first byte starts the packet timer;
        // the deadline bounds this wait at 5 s.
        while (!packetTimer.isActive() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            ::usleep(500);
        }
        QVERIFY(packetTimer.isActive());
        // The second write comes while the packet is open and the sleep keeps the event loop from
        // running.
        QVERIFY(fx.pty(port).writeMaster(QByteArray("\x02\x03", 2)));
        ::usleep(100'000);

        QTRY_VERIFY(!packetTimer.isActive());
        QTest::qWait(100);
        // All three bytes sit on one line: the packet end took 02 03 instead of leaving them to a
        // new packet.
        QCOMPARE(v.terminal->text().split(u'\n', Qt::SkipEmptyParts),
                 QStringList{QStringLiteral("01 02 03 ")});
        // Only port 2's packets are listed in List1.
        if (port == 2)
            QCOMPARE(fx.ui().List1->item(fx.ui().List1->count() - 1)->text(),
                     QStringLiteral("01 02 03"));
    }

    void streamCutIntoPackets() {
        WindowFixture fx;
        const PortView v = openInView(fx, 1, false);
        choosePacketTime(v.packetTime, 30);
        // Forty chunks of 4 bytes, about 10 ms apart, a third of the 30 ms packet time.
        const int chunks = 40;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < chunks; ++i) {
            QVERIFY(fx.pty(1).writeMaster(QByteArray(4, char(0x55))));
            QTest::qWait(10);
        }
        const qint64 streamedMs = clock.elapsed();
        QTRY_VERIFY(v.terminal->text().endsWith(u'\n'));
        const QString text = v.terminal->text();
        // Every byte reaches the view: 40 × 4 = 160 groups of "55 ".
        QCOMPARE(text.count(QStringLiteral("55 ")), chunks * 4);
        // One line per 30 ms of stream or so; at least a few breaks mid-stream.
        const auto lines = text.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 3, qPrintable(QString::number(lines.size())));
        // Upper bound of streamedMs / 30 + 2 lines; for example 420 ms streamed allows 14 + 2 = 16
        // lines.
        QVERIFY(lines.size() <= streamedMs / 30 + 2);
    }

    void txFlash_data() {
        QTest::addColumn<int>("port");
        QTest::newRow("port 1") << 1;
        QTest::newRow("port 2") << 2;
    }
    void txFlash() {
        QFETCH(int, port);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        QLabel* tx = port == 1 ? fx.ui().imgTx : fx.ui().imgTx2;
        QTimer& timer = port == 1 ? receivePath(fx).tmrTxLED() : receivePath(fx).tmrTxLED2();
        // EvSend is raised straight on the fake: Tx lights at once, and after the 100 ms interval
        // it is idle and its timer has stopped.
        fx.fake(port).raise(SerialPort::EvSend);
        QVERIFY(shows(tx, fx.ui().imgLed[3]));
        QCOMPARE(timer.interval(), 100);
        QTRY_VERIFY(shows(tx, fx.ui().imgLed[2]));
        QVERIFY(!timer.isActive());
    }

    void packetTimeListSetsTimerAndKey_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("index");
        // The settings key stores the list index, not the milliseconds: the entries run 30, 40, …
        // 200, so 30 ms is 0, 50 ms is 2 and 200 ms is 17.
        QTest::newRow("port 1, 30 ms") << 1 << 30 << "0";
        QTest::newRow("port 1, 200 ms") << 1 << 200 << "17";
        QTest::newRow("port 2, 50 ms") << 2 << 50 << "2";
    }
    void packetTimeListSetsTimerAndKey() {
        QFETCH(int, port);
        QFETCH(int, ms);
        QFETCH(QString, index);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        choosePacketTime(portView(fx, port).packetTime, ms);
        QTimer& timer = port == 1 ? receivePath(fx).tmrRxLED() : receivePath(fx).tmrRxLED2();
        QCOMPARE(timer.interval(), ms);
        // A precise timer keeps short packet times close to the chosen milliseconds.
        QCOMPARE(timer.timerType(), Qt::PreciseTimer);
        const SettingKey key = port == 1 ? Keys::TimeTim1 : Keys::TimeTim2;
        QCOMPARE(fx.form().settings().read(key), index);
    }

    void packetTimeChangedDuringPacketAppliesToTheNext() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        choose(fx.ui().params[0], fx.ui().params[1]);
        choosePacketTime(fx.ui().Com_bo1, 200);
        fx.fake(1).receive("A");
        QTimer& timer = receivePath(fx).tmrRxLED();
        QVERIFY(timer.isActive());
        // A change while the packet timer runs keeps that packet's 200 ms; the new 30 ms applies
        // once the packet ends, while the key is written at once.
        choosePacketTime(fx.ui().Com_bo1, 30);
        QCOMPARE(timer.interval(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(!timer.isActive(), 1000);
        QCOMPARE(timer.interval(), 30);
        // Index 0 is the 30 ms entry.
        QCOMPARE(fx.form().settings().read(Keys::TimeTim1), QStringLiteral("0"));
    }
};

// QTEST_MAIN creates the application object that the window needs.
QTEST_MAIN(TestReceiveWindow)
#include "tst_receive_window.moc"
