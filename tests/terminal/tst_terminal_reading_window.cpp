/*
 * Tests how the terminals behave while data arrives. Fixtures built without Ports::Fakes are fed
 * through fx.pty(n).writeMaster. sendPacket pushes bytes into port 2, which is opened in HEX view,
 * and waits until the packet list has grown and the terminal has nothing pending. sendLines does
 * the same for text lines on port 1. The tests cover pausing on scroll, with a pause mark counting
 * arrivals, selecting text and finding bytes while data keeps coming. They also check PortOptions
 * restored from a given config file on fake ports, and options applied through
 * TerminalOptionsSection and written on close.
 */
#include "WindowSteps.h"

#include "app/WindowAreas.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/PauseMark.h"
#include "terminal/widgets/TerminalFindBar.h"
#include "terminal/widgets/TerminalOptionsSection.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/TerminalControls.h"

#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>

using namespace WindowSteps;

namespace {

// One notch is 120 units of angle delta; positive y scrolls up toward older rows. The event goes
// to the viewport, which is where the scroll area takes wheel input.
void wheel(TerminalView* view, int notches) {
    const QPointF at(20, 20);
    QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
}

// Point in the middle of a character cell. x is the margin plus the width of '0' times column, and
// y is the row's middle, using the caret height as the row height. For example, with '0' 8 px
// wide, column 3 gives kMargin + 24.
QPoint rowPoint(const TerminalView* view, int column, int row) {
    const QFontMetricsF metrics(view->font());
    const int rowHeight = view->caretRect().height();
    return QPoint(TerminalView::kMargin + qRound(metrics.horizontalAdvance(u'0') * column),
                  row * rowHeight + rowHeight / 2);
}

// Port 2 open in the HEX view with the shortest packet time.
TerminalView* openPort2Hex(WindowFixture& fx) {
    showPort2(fx);
    // params2[0] is the HEX display mode.
    choose(fx.ui().params2[0], fx.ui().params2[1]);
    choosePacketTime(fx.ui().Combo4, 30);
    connectPort(fx, 2, 2);
    return fx.ui().txtTerminal2;
}

// The device sends one packet; it is over when the packet list has it and
// the terminal shows it.
bool sendPacket(WindowFixture& fx, const QByteArray& bytes) {
    // Fails when the write fails or when qWaitFor times out (5 s by default) before the list grows
    // by exactly one and the terminal has drained.
    const int before = fx.ui().List1->count();
    if (!fx.pty(2).writeMaster(bytes))
        return false;
    return QTest::qWaitFor([&] {
        return fx.ui().List1->count() == before + 1 && !fx.ui().txtTerminal2->hasPending();
    });
}

QByteArray lines(int from, int count) {
    QByteArray out;
    for (int i = from; i < from + count; ++i)
        out += "line " + QByteArray::number(i) + "\r\n";
    return out;
}

bool sendLines(WindowFixture& fx, int from, int count) {
    TerminalView* view = fx.ui().txtTerminal;
    if (!fx.pty(1).writeMaster(lines(from, count)))
        return false;
    // The view shows each CR LF as "\n", so the wait ends when the last sent line is at the end of
    // the text and nothing is pending.
    const QString last = QStringLiteral("line %1\n").arg(from + count - 1);
    return QTest::qWaitFor([&] { return view->text().endsWith(last) && !view->hasPending(); });
}

} // namespace

class TestTerminalReadingWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Scrolled up while packets keep coming: the same first line stays shown,
    // every packet is still taken by the packet end, the mark counts them.
    void scrollUpDuringAStreamKeepsTheFirstLine() {
        WindowFixture fx;
        TerminalView* view = openPort2Hex(fx);
        const QByteArray packet("\x01\x03\x00\x0A\x55\xAA", 6);
        for (int i = 0; i < 40; ++i)
            QVERIFY(sendPacket(fx, packet));
        // Two notches up leave the bottom and must pause the view.
        wheel(view, 2);
        QVERIFY(view->isPaused());
        const QString first = view->firstShownRowText();
        const int firstRow = view->firstShownRow();
        const int listed = fx.ui().List1->count();
        for (int i = 0; i < 60; ++i) {
            QVERIFY(sendPacket(fx, packet));
            QCOMPARE(view->firstShownRowText(), first);
            QCOMPARE(view->firstShownRow(), firstRow);
            // Each packet that arrives while paused adds one line to the mark's count.
            QCOMPARE(view->pauseMark()->lines(), i + 1);
        }
        QCOMPARE(fx.ui().List1->count(), listed + 60);
        QVERIFY(view->pauseMark()->isVisible());
        // While paused, new packets are still added to the text, each as one HEX row ending in a
        // line break.
        QVERIFY(view->text().endsWith(QLatin1String("01 03 00 0A 55 AA \n")));

        // Clicking the mark resumes following and scrolls to the bottom.
        QTest::mouseClick(view->pauseMark(), Qt::LeftButton);
        QVERIFY(!view->isPaused());
        QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
        // Following again: the caret after the next packet, in view (the
        // packet end's empty row may hang below the bottom, as ever).
        QVERIFY(sendPacket(fx, packet));
        QVERIFY(view->viewport()->rect().intersects(view->caretRect()));
        QVERIFY(!view->isPaused());
        // The whole stream must leave no error log lines.
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    void selectDuringAStreamCopiesTheSelection() {
        WindowFixture fx;
        choose(fx.ui().params[1], fx.ui().params[0]);
        connectPort(fx, 1, 1);
        TerminalView* view = fx.ui().txtTerminal;
        QVERIFY(sendLines(fx, 0, 100));
        const QString row = view->firstShownRowText();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rowPoint(view, 0, 0));
        QTest::mouseMove(view->viewport(), rowPoint(view, 3, 0));
        // These 20 lines and the 20 after the release arrive while the selection holds the view,
        // which gives the pause mark's count of 40 and keeps row 0 unchanged under the mouse.
        QVERIFY(sendLines(fx, 100, 20));
        QTest::mouseMove(view->viewport(), rowPoint(view, 7, 0));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rowPoint(view, 7, 0));
        QVERIFY(sendLines(fx, 120, 20));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // The release at column 7 selects the first 7 characters of the row recorded before the
        // drag.
        QCOMPARE(QGuiApplication::clipboard()->text(), row.left(7));
        QCOMPARE(view->pauseMark()->lines(), 40);
    }

    // Packets end with a line break, so "0A 01" is found across every one;
    // packets that come while the view is paused on a hit are found too.
    void findBytesAcrossPacketsWhileTheyCome() {
        WindowFixture fx;
        TerminalView* view = openPort2Hex(fx);
        // Each packet shows as "01 02 0A \n", so "0a01" matches only across a packet boundary: 10
        // packets give 9 hits.
        const QByteArray packet("\x01\x02\x0A", 3);
        for (int i = 0; i < 10; ++i)
            QVERIFY(sendPacket(fx, packet));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(view->findShown());
        QLineEdit* field = view->findBar()->field();
        QTest::keyClicks(field, QStringLiteral("0a01"));
        // The typed bytes are matched in upper case, across the line break.
        QCOMPARE(view->selectedText(), QStringLiteral("0A \n01"));
        QVERIFY(view->isPaused());
        QCOMPARE(int(view->shownHits().size()), 9);

        // Nine F3 presses from the first hit must visit each of the 9 hits once, wrapping to the
        // start; the set size proves no hit was visited twice.
        QSet<qsizetype> hits{view->caretPosition()};
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(field, Qt::Key_F3);
            QCOMPARE(view->selectedText(), QStringLiteral("0A \n01"));
            hits.insert(view->caretPosition());
        }
        QCOMPARE(hits.size(), 9);

        // 5 more packets make 5 more boundaries, so 14 F3 presses must reach all 14 hits.
        for (int i = 0; i < 5; ++i)
            QVERIFY(sendPacket(fx, packet));
        QVERIFY(view->isPaused());
        for (int i = 0; i < 14; ++i) {
            QTest::keyClick(field, Qt::Key_F3);
            hits.insert(view->caretPosition());
        }
        QCOMPARE(hits.size(), 14);

        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!view->findShown());
    }

    void optionsAreRestoredFromTheFile_data() {
        QTest::addColumn<QByteArray>("configIni");
        QTest::addColumn<bool>("pause1");
        QTest::addColumn<int>("history1");
        QTest::addColumn<bool>("pause2");
        QTest::addColumn<int>("history2");
        // Without stored values, both ports pause on scroll and keep 550 lines.
        QTest::newRow("older file: defaults") << QByteArray() << true << 550 << true << 550;
        QTest::newRow("stored")
            << QByteArray("[PortOptions]\r\nPauseOnScroll=0\r\nHistoryLines=1000000\r\n"
                          "[PortOptions2]\r\nHistoryLines=20000\r\n")
            << false << 1000000 << true << 20000;
        // Unreadable or out-of-range values: pause values x and 2 come back as on, 99999999 lines
        // as 1000000, and 10 lines as the default 550.
        QTest::newRow("damaged values")
            << QByteArray("[PortOptions]\r\nPauseOnScroll=x\r\nHistoryLines=99999999\r\n"
                          "[PortOptions2]\r\nPauseOnScroll=2\r\nHistoryLines=10\r\n")
            << true << 1000000 << true << 550;
    }
    void optionsAreRestoredFromTheFile() {
        QFETCH(QByteArray, configIni);
        QFETCH(bool, pause1);
        QFETCH(int, history1);
        QFETCH(bool, pause2);
        QFETCH(int, history2);
        // The fixture starts from these config file bytes.
        WindowFixture fx(WindowFixture::Ports::Fakes, configIni);
        QCOMPARE(fx.ui().txtTerminal->pauseOnScroll(), pause1);
        QCOMPARE(fx.ui().txtTerminal->historyLines(), history1);
        QCOMPARE(fx.ui().txtTerminal2->pauseOnScroll(), pause2);
        QCOMPARE(fx.ui().txtTerminal2->historyLines(), history2);
    }

    // The section shows a port's options; applying it puts them in force and
    // in the file. A window whose options nobody changed writes none.
    void sectionAppliesAndWrites() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        TerminalControls& controls = *fx.form().areas().terminalControls;
        TerminalOptionsSection section;
        // The section first shows port 2's current options, the defaults.
        controls.loadSection(2, section);
        QVERIFY(section.pauseBox()->isChecked());
        QCOMPARE(section.historyBox()->value(), 550);
        section.pauseBox()->click();
        section.historyBox()->setValue(200000);
        controls.applySection(2, section);
        QVERIFY(!fx.ui().txtTerminal2->pauseOnScroll());
        QCOMPARE(fx.ui().txtTerminal2->historyLines(), 200000);
        // Applying port 2's options leaves port 1's untouched.
        QVERIFY(fx.ui().txtTerminal->pauseOnScroll());
        // Closing the form writes the config file.
        fx.form().close();
        QFile file(fx.configPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ini = file.readAll();
        QVERIFY(ini.contains("[PortOptions2]\r\n"));
        QVERIFY(ini.contains("PauseOnScroll=0\r\n"));
        QVERIFY(ini.contains("HistoryLines=200000\r\n"));
        // Port 1's options were never changed, so no section is written for them.
        QVERIFY(!ini.contains("[PortOptions]\r\n"));
    }
};

QTEST_MAIN(TestTerminalReadingWindow)
#include "tst_terminal_reading_window.moc"
