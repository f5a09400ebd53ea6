#include "WindowSteps.h"

#include "../transmit/SendWindowKit.h"
#include "app/WindowAreas.h"
#include "controls/widgets/EntryField.h"
#include "terminal/LineOrigin.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalOptionsSection.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/TerminalControls.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

using namespace WindowSteps;

namespace {

// How long after the device's write its line's stamp may be: the time the
// program takes to read the bytes, on a loaded machine.
constexpr qint64 kStampBoundUs = 50'000;
// The wall clock's stamps and the writer's may differ by this much in the
// other direction (both read the same clock, at microseconds).
constexpr qint64 kClockSlackUs = 1'000;

constexpr int WaitMs = 5000;

struct Trace {
    TerminalOptions::Stamps stamps = TerminalOptions::Stamps::None;
    bool showSent = false;
    bool copyStamps = false;
    bool monitor = false;
};

// The port's "Терминал" section as the user fills it in the port dialog.
void applyTrace(WindowFixture& fx, int port, const Trace& trace) {
    TerminalControls& controls = *fx.form().areas().terminalControls;
    TerminalOptionsSection section;
    controls.loadSection(port, section);
    section.stampsList()->setCurrentIndex(int(trace.stamps));
    section.sentBox()->setChecked(trace.showSent);
    section.copyStampsBox()->setChecked(trace.copyStamps);
    section.monitorBox()->setChecked(trace.monitor);
    controls.applySection(port, section);
}

struct ShownLine {
    QString text;
    LineOrigin origin;
};

// The terminal's non-empty lines, oldest first.
QList<ShownLine> shownLines(const TerminalView* view) {
    QList<ShownLine> out;
    const TerminalLines& lines = view->lines();
    for (int i = 0; i < lines.lines(); ++i) {
        if (lines.lineLength(i) > 0)
            out.append(
                {lines.text().mid(lines.lineStart(i), lines.lineLength(i)), lines.origin(i)});
    }
    return out;
}

QList<ShownLine> linesOf(const TerminalView* view, LineDirection direction) {
    QList<ShownLine> out;
    for (const ShownLine& line : shownLines(view))
        if (line.origin.direction == direction)
            out.append(line);
    return out;
}

// Whether the view, as painted, has pixels of the sent lines' blue.
bool paintsSentColour(TerminalView* view) {
    view->showPending();
    const QImage image = view->viewport()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() - c.red() > 100 && c.green() < 150)
                return true;
        }
    return false;
}

// Runs the event loop until done() holds, waking for the ports' reads as
// they come: QTest's waits sleep between passes, which would read the ports
// in steps of their sleep.
bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

qint64 nowUs() {
    return LineOrigin::nowUs();
}

void writeFd(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

// Until the tty of `slaveFd` holds no input: the port under test, which reads
// the same tty, has taken it.
void waitUntilTaken(int slaveFd) {
    for (int i = 0; i < 2000; ++i) {
        int waiting = 0;
        if (::ioctl(slaveFd, TIOCINQ, &waiting) != 0 || waiting == 0)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

enum class Sender { SendLine, Macro, CyclicSend, Generator, AutomaticReply };

} // namespace

class TestTraceWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each line's stamp is when its bytes were read: never before the device
    // wrote them, at most kStampBoundUs after, rising from line to line, and
    // the gutter shows it as the time of day.
    void stampsFollowTheWritersClock() {
        WindowFixture fx;
        SendWindowKit::chooseView(fx, 1, false);
        connectPort(fx, 1, 1);
        applyTrace(fx, 1, {.stamps = TerminalOptions::Stamps::TimeOfDay});
        TerminalView* view = fx.ui().txtTerminal;
        QVERIFY(view->gutterWidth() > 0);

        constexpr int kLines = 40;
        std::vector<qint64> written(kLines);
        const int fd = fx.pty(1).masterFd();
        std::thread writer([&] {
            for (int i = 0; i < kLines; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                written[std::size_t(i)] = nowUs();
                writeFd(fd, "line " + QByteArray::number(i) + "\r\n");
            }
        });
        const bool all = runUntil(
            [&] { return view->text().contains(QStringLiteral("line %1\n").arg(kLines - 1)); },
            WaitMs);
        writer.join();
        QVERIFY(all);

        const QList<ShownLine> lines = shownLines(view);
        QCOMPARE(lines.size(), kLines);
        std::vector<qint64> lags;
        for (int i = 0; i < kLines; ++i) {
            const ShownLine& line = lines[i];
            QCOMPARE(line.text, QStringLiteral("line %1").arg(i));
            const qint64 lag = line.origin.stampUs - written[std::size_t(i)];
            QVERIFY2(lag >= -kClockSlackUs && lag <= kStampBoundUs,
                     qPrintable(QString::number(lag)));
            if (i > 0)
                QVERIFY(line.origin.stampUs >= lines[i - 1].origin.stampUs);
            lags.push_back(lag);
        }
        std::sort(lags.begin(), lags.end());
        qInfo("stamp after the write: median %lld us, largest %lld us", lags[lags.size() / 2],
              lags.back());
        const QString shown = QDateTime::fromMSecsSinceEpoch(lines.last().origin.stampUs / 1000)
                                  .toString(u"hh:mm:ss.zzz");
        QCOMPARE(view->gutterText(view->lines().lines() - 2).trimmed(), shown);
    }

    // The text, its copy and its capture are the received text unless the
    // user asks for the stamps; then each line starts with its gutter text.
    void copyAndCaptureTakeStampsOnlyWhenAsked_data() {
        QTest::addColumn<int>("stamps");
        QTest::addColumn<bool>("copyStamps");
        QTest::newRow("no stamps") << 0 << false;
        QTest::newRow("stamps shown, not copied") << 1 << false;
        QTest::newRow("copy asked without stamps") << 0 << true;
        QTest::newRow("stamps copied") << 1 << true;
        QTest::newRow("time since the previous line copied") << 2 << true;
    }
    void copyAndCaptureTakeStampsOnlyWhenAsked() {
        QFETCH(int, stamps);
        QFETCH(bool, copyStamps);
        WindowFixture fx;
        SendWindowKit::chooseView(fx, 1, false);
        connectPort(fx, 1, 1);
        applyTrace(fx, 1, {.stamps = TerminalOptions::Stamps(stamps), .copyStamps = copyStamps});
        TerminalView* view = fx.ui().txtTerminal;
        QVERIFY(fx.pty(1).writeMaster("one\r\n"));
        QTRY_VERIFY(view->text().endsWith(u"one\n"));
        QVERIFY(fx.pty(1).writeMaster("two\r\nthr"));
        QTRY_VERIFY(view->text().endsWith(u"thr"));

        QString expected = QStringLiteral("one\ntwo\nthr");
        if (stamps != 0 && copyStamps) {
            QCOMPARE(view->gutterText(0).size(), 13);
            expected = view->gutterText(0) + u"one\n" + view->gutterText(1) + u"two\n" +
                       view->gutterText(2) + u"thr";
        }
        QCOMPARE(view->text(), expected);
        click(fx.ui().Command3);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        view->selectAll();
        QCOMPARE(view->selectedText(), expected);
        click(fx.ui().Command4);
        const QStringList files =
            QDir(fx.folder().path()).entryList({QStringLiteral("log_terminal_*.txt")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(fx.folder().read(files.first()),
                 QString(expected + u'\n').replace(u'\n', QStringLiteral("\r\n")).toLatin1());
    }

    // Every sender's bytes come as lines of their own, in the sent colour with
    // their mark, in the view's form; port 2's packet tools see none of them.
    void sentLinesOfEachSender_data() {
        QTest::addColumn<int>("sender");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("firstSent");
        QTest::newRow("send line") << int(Sender::SendLine) << 1 << false << "HELLO";
        QTest::newRow("send line, bytes") << int(Sender::SendLine) << 1 << true << "01 02 03 ";
        QTest::newRow("macro") << int(Sender::Macro) << 1 << true << "AA 0D ";
        QTest::newRow("cyclic send") << int(Sender::CyclicSend) << 2 << false << "Z";
        QTest::newRow("generator") << int(Sender::Generator) << 1 << true << "01 03 03 ";
        QTest::newRow("automatic reply")
            << int(Sender::AutomaticReply) << 2 << true << "01 83 02 C0 F1 ";
    }
    void sentLinesOfEachSender() {
        QFETCH(int, sender);
        QFETCH(int, port);
        QFETCH(bool, hex);
        QFETCH(QString, firstSent);
        WindowFixture fx;
        MainControls& c = fx.ui();
        showPort2(fx);
        SendWindowKit::chooseView(fx, port, hex);
        if (port == 2) {
            choosePacketTime(c.Combo4, 30);
            if (!c.Bits2[3]->isChecked())
                click(c.Bits2[3]);
        }
        connectPort(fx, port, port);
        applyTrace(fx, port, {.stamps = TerminalOptions::Stamps::TimeOfDay, .showSent = true});
        TerminalView* view = port == 1 ? c.txtTerminal : c.txtTerminal2;
        QVERIFY(!paintsSentColour(view));

        int lines = 1;
        switch (Sender(sender)) {
        case Sender::SendLine:
            c.Check1->setChecked(!hex);
            SendWindowKit::typeInto(*c.Text2,
                                    hex ? QStringLiteral("01 02 03") : QStringLiteral("hello"));
            QTest::mouseClick(c.Command1, Qt::LeftButton);
            break;
        case Sender::Macro:
            SendWindowKit::typeInto(*c.l_macros[3], QStringLiteral("aa 0d"));
            QTest::mouseClick(c.s_macros[3], Qt::LeftButton);
            break;
        case Sender::CyclicSend:
            SendWindowKit::fillIntervals(*c.Com_bo3);
            QVERIFY(c.Com_bo3->setText(QStringLiteral("100")));
            c.Check2->setChecked(false);
            SendWindowKit::typeInto(*c.Text4, QStringLiteral("Z"));
            c.Check3->click();
            lines = 3;
            break;
        case Sender::Generator:
            SendWindowKit::typeInto(*c.Text2, QStringLiteral("01 02 03"));
            c.Opt2[0]->click();
            SendWindowKit::fillPositions(*c.Com_bo5);
            QVERIFY(c.Com_bo5->setText(QStringLiteral("2")));
            c.Check8->setChecked(true);
            SendWindowKit::fillIntervals(*c.Com_bo4);
            QVERIFY(c.Com_bo4->setText(QStringLiteral("100")));
            c.Check7->click();
            lines = 3;
            break;
        case Sender::AutomaticReply:
            SendWindowKit::typeInto(*c.txtReplyTrigger, QStringLiteral("01 03"));
            SendWindowKit::typeInto(*c.txtReplyBytes, QStringLiteral("01 83 02 C0 F1"));
            if (!c.Check5->isChecked())
                c.Check5->click();
            QVERIFY(fx.pty(2).writeMaster(QByteArray("\x01\x03\x00\x0a", 4)));
            break;
        }
        QVERIFY(QTest::qWaitFor([&] { return linesOf(view, LineDirection::Sent).size() >= lines; },
                                WaitMs));
        if (Sender(sender) == Sender::CyclicSend)
            c.Check3->click();
        if (Sender(sender) == Sender::Generator)
            c.Check7->click();

        const QList<ShownLine> sent = linesOf(view, LineDirection::Sent);
        QCOMPARE(sent.first().text, firstSent);
        for (int i = 1; i < sent.size(); ++i)
            QVERIFY(sent[i].origin.stampUs >= sent[i - 1].origin.stampUs);
        QVERIFY(paintsSentColour(view));
        if (Sender(sender) == Sender::AutomaticReply) {
            // The packet, then the reply after it; the list holds the packet alone.
            const QList<ShownLine> all = shownLines(view);
            QCOMPARE(all.first().text, QStringLiteral("01 03 00 0A "));
            QCOMPARE(all.first().origin.direction, LineDirection::Received);
            QCOMPARE(all[1].text, firstSent);
            QTRY_COMPARE(c.List1->count(), 1);
            QCOMPARE(c.List1->item(0)->text(), QStringLiteral("01 03 00 0A"));
        }
        QVERIFY(
            view->gutterText(view->lines().lines() - 2).endsWith(TerminalView::SentMark + u' '));
    }

    // A sent line never cuts a received line: it waits for the line's end,
    // and comes at once when no line is in progress.
    void sentLineWaitsForTheReceivedLine() {
        WindowFixture fx;
        MainControls& c = fx.ui();
        SendWindowKit::chooseView(fx, 1, false);
        connectPort(fx, 1, 1);
        applyTrace(fx, 1, {.showSent = true});
        TerminalView* view = c.txtTerminal;
        QVERIFY(fx.pty(1).writeMaster("abc"));
        QTRY_VERIFY(!shownLines(view).isEmpty());
        c.Check1->setChecked(false);
        SendWindowKit::typeInto(*c.Text2, QStringLiteral("X"));
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        QCOMPARE(fx.pty(1).readMaster(WaitMs), QByteArray("X"));
        // The sent line is due in the next pass of the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(linesOf(view, LineDirection::Sent).size(), 0);
        QVERIFY(fx.pty(1).writeMaster("def\r\n"));
        QTRY_COMPARE(linesOf(view, LineDirection::Sent).size(), 1);
        SendWindowKit::typeInto(*c.Text2, QStringLiteral("X"));
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        QTRY_COMPARE(linesOf(view, LineDirection::Sent).size(), 2);
        QVERIFY(fx.pty(1).writeMaster("after\r\n"));
        QTRY_COMPARE(shownLines(view).size(), 4);
        QStringList texts;
        QList<LineDirection> directions;
        for (const ShownLine& line : shownLines(view)) {
            texts << line.text;
            directions << line.origin.direction;
        }
        QCOMPARE(texts, (QStringList{"abcdef", "X", "X", "after"}));
        QCOMPARE(directions, (QList<LineDirection>{LineDirection::Received, LineDirection::Sent,
                                                   LineDirection::Sent, LineDirection::Received}));
    }

    // Port 1 monitoring the line: the two devices' bytes, written alternately
    // 5 ms apart, come in port 1's terminal in the order they were written,
    // each run on a line of its own with its mark; port 2 keeps its own.
    void monitorOrdersBothDirections_data() {
        QTest::addColumn<bool>("hex");
        QTest::newRow("ASCII") << false;
        QTest::newRow("HEX") << true;
    }
    void monitorOrdersBothDirections() {
        QFETCH(bool, hex);
        WindowFixture fx;
        MainControls& c = fx.ui();
        showPort2(fx);
        SendWindowKit::chooseView(fx, 1, hex);
        SendWindowKit::chooseView(fx, 2, false);
        connectPort(fx, 1, 1);
        connectPort(fx, 2, 2);
        QSignalSpy monitor(fx.form().areas().terminalControls.get(),
                           &TerminalControls::monitorChanged);
        applyTrace(fx, 1, {.stamps = TerminalOptions::Stamps::TimeOfDay, .monitor = true});
        QCOMPARE(monitor.count(), 1);
        QCOMPARE(monitor.first().first().toBool(), true);

        constexpr int kPairs = 20;
        // The new gutter is laid out and painted before the devices start.
        c.txtTerminal->showPending();
        QCoreApplication::processEvents();
        const int fd1 = fx.pty(1).masterFd();
        const int fd2 = fx.pty(2).masterFd();
        const int slave1 = fx.pty(1).slaveFd();
        const int slave2 = fx.pty(2).slaveFd();
        // Each write waits until the program has taken the one before: the
        // order shown is the order read, which a loaded machine could swap
        // for bytes closer together than the program's turn comes round.
        std::thread writer([&] {
            for (int i = 0; i < kPairs; ++i) {
                writeFd(fd1, "a" + QByteArray::number(i % 10));
                waitUntilTaken(slave1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                writeFd(fd2, "b" + QByteArray::number(i % 10));
                waitUntilTaken(slave2);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        TerminalView* view = c.txtTerminal;
        const bool all = runUntil(
            [&] { return linesOf(view, LineDirection::OtherPort).size() == kPairs; }, WaitMs);
        writer.join();
        QVERIFY2(all, qPrintable(view->text()));

        const QList<ShownLine> lines = shownLines(view);
        QCOMPARE(lines.size(), 2 * kPairs);
        for (int i = 0; i < kPairs; ++i) {
            const QByteArray a = "a" + QByteArray::number(i % 10);
            const QByteArray b = "b" + QByteArray::number(i % 10);
            const ShownLine& mine = lines[2 * i];
            const ShownLine& other = lines[2 * i + 1];
            QCOMPARE(mine.origin.direction, LineDirection::Received);
            QCOMPARE(other.origin.direction, LineDirection::OtherPort);
            QCOMPARE(mine.text, hex ? QString::fromLatin1(a.toHex(' ').toUpper() + ' ')
                                    : QString::fromLatin1(a));
            QCOMPARE(other.text, hex ? QString::fromLatin1(b.toHex(' ').toUpper() + ' ')
                                     : QString::fromLatin1(b));
            QVERIFY(other.origin.stampUs >= mine.origin.stampUs);
        }
        QVERIFY(view->gutterText(0).endsWith(TerminalView::Port1Mark + u' '));
        QVERIFY(view->gutterText(1).endsWith(TerminalView::Port2Mark + u' '));
        QString port2;
        for (int i = 0; i < kPairs; ++i)
            port2 += QStringLiteral("b%1").arg(i % 10);
        QTRY_COMPARE(c.txtTerminal2->text(), port2);

        applyTrace(fx, 1, {});
        QCOMPARE(monitor.count(), 2);
        QCOMPARE(monitor.last().first().toBool(), false);
    }

    // The options come back from the file; the section writes only what the
    // user changed.
    void optionsAreStoredAndRestored() {
        QByteArray ini;
        {
            WindowFixture fx(WindowFixture::Ports::Fakes);
            applyTrace(fx, 1, {.stamps = TerminalOptions::Stamps::SincePrevious, .monitor = true});
            fx.form().close();
            ini = fx.folder().read(QStringLiteral("config.ini"));
        }
        QVERIFY(ini.contains("[PortOptions]\r\n"));
        QVERIFY(ini.contains("TimeStamps=2\r\n"));
        QVERIFY(ini.contains("LineMonitor=1\r\n"));
        QVERIFY(!ini.contains("ShowSent="));
        QVERIFY(!ini.contains("CopyStamps="));
        QVERIFY(!ini.contains("[PortOptions2]"));
        WindowFixture fx(WindowFixture::Ports::Fakes, ini);
        const TerminalOptions options = fx.form().areas().terminalControls->options(1);
        QCOMPARE(options.stamps, TerminalOptions::Stamps::SincePrevious);
        QVERIFY(options.lineMonitor);
        QVERIFY(!options.showSent);
        QCOMPARE(fx.ui().txtTerminal->gutter().stamps, TerminalOptions::Stamps::SincePrevious);
        QVERIFY(fx.ui().txtTerminal->gutter().monitor);
        QCOMPARE(fx.ui().txtTerminal2->gutterWidth(), 0);
    }
};

QTEST_MAIN(TestTraceWindow)
#include "tst_trace_window.moc"
