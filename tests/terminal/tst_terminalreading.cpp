/*
 * Tests how a shown TerminalView behaves while the user reads back through it and lines keep
 * arriving. Pausing by wheel, key, drag or Page Up must hold the first shown row still while trims
 * run, and a pause mark counts the lines that came in meanwhile. Each way of resuming follows the
 * end again. Find selects its hits in turn and pauses even with pause on scroll off, a selection
 * made while lines arrive copies the text it covered, and a million-line history is kept and then
 * trimmed by a tenth. The helpers build numbered lines and hex lines, send wheel notches, turn
 * columns and rows into viewport points, and wait until no frame is pending.
 */
#include "terminal/widgets/PauseMark.h"
#include "terminal/widgets/TerminalFindBar.h"
#include "terminal/widgets/TerminalView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

namespace {

QString numbered(int from, int count) {
    QString s;
    for (int i = from; i < from + count; ++i)
        s += QStringLiteral("line %1\n").arg(i);
    return s;
}

// One notch of the mouse wheel on the text; positive notches scroll up.
void wheel(TerminalView& view, int notches) {
    const QPointF at(20, 20);
    // The angle delta is 120 per notch, one standard wheel step, with no pixel delta; the point
    // (20, 20) lies inside the text, and its global position is mapped from the viewport.
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the viewport, the widget whose wheel events the view handles.
    QApplication::sendEvent(view.viewport(), &event);
}

// Turns a column and row into a viewport point: x is the margin plus the column times the advance
// of '0', which lands on a character cell only while every character is that wide; y is the middle
// of the row, with the row height taken from the caret's height. No top margin is added here, so
// with 16-pixel rows row 1 gives y = 24.
QPoint rowPoint(const TerminalView& view, int column, int row) {
    const QFontMetricsF metrics(view.font());
    const int rowHeight = view.caretRect().height();
    return QPoint(TerminalView::kMargin + qRound(metrics.horizontalAdvance(u'0') * column),
                  row * rowHeight + rowHeight / 2);
}

void waitForFrame(TerminalView& view) {
    // Polls the event loop until the view has shown everything posted, that is, until a frame has
    // run.
    QTRY_VERIFY(!view.hasPending());
}

// Sixteen bytes of hex byte text, the line's number in its first four.
void appendHexLine(QString& out, quint32 number) {
    // Each line is 16 bytes of two digits and a blank plus a break, 49 characters, which is why
    // chunks reserve 49 per line and the checks take left(49).
    static const char digits[] = "0123456789ABCDEF";
    for (int b = 0; b < 16; ++b) {
        // The first four bytes carry the number high byte first (100000 is 0x000186A0, so "00 01
        // 86 A0"); bytes 4 to 15 just carry their own index, 04 to 0F.
        const quint32 byte = b < 4 ? (number >> (8 * (3 - b))) & 0xFF : quint32(b);
        out += QLatin1Char(digits[byte >> 4]);
        out += QLatin1Char(digits[byte & 0xF]);
        out += QLatin1Char(' ');
    }
    out += QLatin1Char('\n');
}

} // namespace

// Each test shows a view of 400 x 200 pixels, or drives one unshown with showPending, and checks
// what stays shown, selected and counted while text is posted.
class TestTerminalReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Four ways to pause, each paired with a way to resume; the strings are matched by the
    // if-chains in the test.
    void pauseKeepsTheShownRowsWhileLinesArrive_data() {
        QTest::addColumn<QString>("pauseBy");
        QTest::addColumn<QString>("resumeBy");
        QTest::newRow("wheel up, the mark") << "wheel"
                                            << "mark";
        QTest::newRow("pause key twice") << "key"
                                         << "key";
        QTest::newRow("selecting, wheel to the end") << "drag"
                                                     << "wheel";
        QTest::newRow("page up, Ctrl+End") << "pageup"
                                           << "ctrlend";
    }
    void pauseKeepsTheShownRowsWhileLinesArrive() {
        QFETCH(QString, pauseBy);
        QFETCH(QString, resumeBy);
        TerminalView view;
        // 400 x 200 pixels holds only a few of the 540 rows, so the view has a scroll bar and
        // places above the end to scroll to.
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Near the history's end, so that trims run while paused.
        view.PostTerminal(numbered(0, 540));
        waitForFrame(view);
        // Untouched, the view follows the end and is not paused.
        QVERIFY(!view.isPaused());

        // Two notches up; Scroll Lock; a drag over the first four characters of row 1, which both
        // selects and pauses; or Page Up.
        if (pauseBy == "wheel") {
            wheel(view, 2);
        } else if (pauseBy == "key") {
            QTest::keyClick(&view, Qt::Key_ScrollLock);
        } else if (pauseBy == "drag") {
            QTest::mousePress(view.viewport(), Qt::LeftButton, {}, rowPoint(view, 0, 1));
            QTest::mouseMove(view.viewport(), rowPoint(view, 4, 1));
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, rowPoint(view, 4, 1));
        } else {
            QTest::keyClick(&view, Qt::Key_PageUp);
        }
        QVERIFY(view.isPaused());
        // The row shown at the top and the selection are taken now; both must come through every
        // later round unchanged.
        const QString first = view.firstShownRowText();
        const QString selected = view.selectedText();

        // Fifty rounds of four lines: 200 lines that take the count past 550, so trims remove
        // lines above the shown rows while the view is paused.
        for (int round = 0; round < 50; ++round) {
            view.PostTerminal(numbered(540 + 4 * round, 4));
            waitForFrame(view);
            QCOMPARE(view.firstShownRowText(), first);
        }
        // The trims kept the count bounded although 200 lines came on top of the 541.
        QVERIFY(view.lineCount() <= 550);
        QCOMPARE(view.selectedText(), selected);
        // Each of the 200 numbered lines ends in a break and counts once: 50 rounds times 4.
        QCOMPARE(view.linesWhilePaused(), 200);
        QVERIFY(view.pauseMark()->isVisible());
        QVERIFY(view.pauseMark()->text().contains(QLatin1String("200")));
        // The mark lies wholly inside the text area.
        QVERIFY(view.viewport()->geometry().contains(view.pauseMark()->geometry()));

        // Resume by a click on the mark, Pause key, wheel notches down or Ctrl+End.
        if (resumeBy == "mark")
            QTest::mouseClick(view.pauseMark(), Qt::LeftButton);
        else if (resumeBy == "key")
            QTest::keyClick(&view, Qt::Key_Pause);
        else if (resumeBy == "wheel")
            // A notch scrolls at most a page: down to the end, notch by notch.
            for (int notch = 0; notch < 1000 && view.isPaused(); ++notch)
                wheel(view, -1);
        else
            QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        // Every way of resuming hides the mark and puts the view at its end.
        QVERIFY(!view.isPaused());
        QVERIFY(!view.pauseMark()->isVisible());
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());

        // Following again: the next line is shown with the caret after it.
        view.PostTerminal(QStringLiteral("last\n"));
        waitForFrame(view);
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
        // The caret stands after the final break, at the end of all shown text.
        QCOMPARE(view.caretPosition(), view.shownText().size());
    }

    // The mark counts lines as the trim counts them: a line without breaks
    // counts once per started width, less the empty line it grew from.
    void markCountsLinesAsTheTrimCountsThem_data() {
        // Three breaks count 3. Three widths without a break make one line of 3 counted lines that
        // grew from the empty open line, so it adds 3 - 1 = 2. No text adds nothing.
        QTest::addColumn<QString>("arriving");
        QTest::addColumn<int>("counted");
        QTest::newRow("line breaks") << QStringLiteral("a\nb\nc\n") << 3;
        QTest::newRow("three widths without a break")
            << QString(3 * TerminalView::kCharsPerLine, u'x') << 2;
        QTest::newRow("nothing") << QString() << 0;
    }
    // The view is never shown: showPending brings the posted text out without an event loop.
    void markCountsLinesAsTheTrimCountsThem() {
        QFETCH(QString, arriving);
        QFETCH(int, counted);
        TerminalView view;
        view.PostTerminal(numbered(0, 10));
        // Paused before the text arrives, so everything that follows counts on the mark.
        view.pause();
        view.PostTerminal(arriving);
        view.showPending();
        QCOMPARE(view.linesWhilePaused(), counted);
        QCOMPARE(view.pauseMark()->lines(), counted);
        // Ten numbered lines and the empty open line make 11; the arriving text adds its count, 13
        // for the three widths.
        QCOMPARE(view.lineCount(), 11 + counted);
    }

    // A view nobody scrolls follows the end and makes nothing of its own.
    void streamWithoutTheUserMakesNoMark() {
        TerminalView view;
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int round = 0; round < 20; ++round) {
            view.PostTerminal(numbered(50 * round, 50));
            waitForFrame(view);
            // After each round of 50 lines the bar sits at its maximum, the end.
            QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
        }
        // Both pointers stay null: neither the mark nor the find bar was made.
        QVERIFY(!view.pauseMark());
        QVERIFY(!view.findBar());
        // With no bar below it, the text area reaches the bottom of the contents.
        QCOMPARE(view.viewport()->geometry().bottom(), view.contentsRect().bottom());
    }

    // With pause on scroll off, three notches up leave the end without pausing; the next line that
    // arrives puts the view back at its end, with no mark.
    void pauseOffJumpsBackToTheEnd() {
        TerminalView view;
        view.setPauseOnScroll(false);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(numbered(0, 100));
        waitForFrame(view);
        wheel(view, 3);
        QVERIFY(view.verticalScrollBar()->value() < view.verticalScrollBar()->maximum());
        view.PostTerminal(numbered(100, 1));
        waitForFrame(view);
        QVERIFY(!view.isPaused());
        QVERIFY(!view.pauseMark());
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    }

    // A find pauses on its hit even with pause on scroll off; scrolling to
    // the end follows again.
    void findPausesWithPauseOffUntilTheEnd() {
        TerminalView view;
        view.setPauseOnScroll(false);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(numbered(0, 100));
        waitForFrame(view);
        view.openFind();
        QTest::keyClicks(view.findBar()->field(), QStringLiteral("line 3"));
        QCOMPARE(view.selectedText(), QStringLiteral("line 3"));
        QVERIFY(view.isPaused());
        view.PostTerminal(numbered(100, 10));
        waitForFrame(view);
        // Ten more lines arrive, and the hit stays selected.
        QCOMPARE(view.selectedText(), QStringLiteral("line 3"));
        // At most a thousand notches down, stopping as soon as the view follows again.
        for (int notch = 0; notch < 1000 && view.isPaused(); ++notch)
            wheel(view, -1);
        QVERIFY(!view.isPaused());
    }

    // A drag over row 0 that goes on while ten lines arrive and a frame is shown, then ends after
    // they did.
    void selectionWhileLinesArriveIsCopied() {
        TerminalView view;
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(numbered(0, 100));
        waitForFrame(view);
        // The row shown at the top before the drag; dragging pauses, so the same row stays under
        // the mouse.
        const QString row = view.firstShownRowText();
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, rowPoint(view, 0, 0));
        QTest::mouseMove(view.viewport(), rowPoint(view, 4, 0));
        view.PostTerminal(numbered(100, 10));
        waitForFrame(view);
        QTest::mouseMove(view.viewport(), rowPoint(view, 8, 0));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, rowPoint(view, 8, 0));
        view.PostTerminal(numbered(110, 10));
        waitForFrame(view);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        // The copy holds the first eight characters of that row, so the selection held to its text
        // while lines arrived.
        QCOMPARE(QGuiApplication::clipboard()->text(), row.left(8));
    }

    // A million lines of sixteen hex bytes are all kept and can be scrolled
    // through; the next line trims the oldest tenth, in whole lines.
    void millionLineHistoryIsKeptAndScrolled() {
        // A million lines posted in chunks of 10,000, with the history set to hold exactly that
        // many.
        constexpr int kLines = 1'000'000;
        constexpr int kChunk = 10'000;
        TerminalView view;
        view.setHistoryLines(kLines);
        QCOMPARE(view.historyLines(), kLines);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int from = 0; from < kLines; from += kChunk) {
            QString chunk;
            chunk.reserve(49 * kChunk);
            for (int i = from; i < from + kChunk; ++i)
                appendHexLine(chunk, quint32(i));
            view.PostTerminal(chunk);
            // showPending after each chunk, so no frame is left to wait for.
            view.showPending();
        }
        // A million lines plus the empty open line after the last break.
        QCOMPARE(view.lineCount(), kLines + 1);
        QString firstLine;
        appendHexLine(firstLine, 0);
        QCOMPARE(view.shownText().left(49), firstLine);

        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view.firstShownRow(), 0);
        QVERIFY(firstLine.startsWith(view.firstShownRowText()));
        // Ctrl+Home pauses, and Ctrl+End follows again.
        QVERIFY(view.isPaused());
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(!view.isPaused());

        // "41 " starts a line past the million, and the oldest tenth goes: 1,000,000 - 100,000
        // lines remain, plus the line holding "41 ".
        view.PostTerminal(QStringLiteral("41 "));
        waitForFrame(view);
        QCOMPARE(view.lineCount(), kLines - kLines / 10 + 1);
        QString oldestKept;
        // The oldest line kept is number 100,000, "00 01 86 A0 ...".
        appendHexLine(oldestKept, kLines / 10);
        QCOMPARE(view.shownText().left(49), oldestKept);
        QVERIFY(view.shownText().endsWith(QLatin1String("\n41 ")));
    }

    void findSelectsEveryHitInTurn_data() {
        // In byte mode "0103" matches the bytes 01 03 whatever blanks or packet breaks lie between
        // them, so the third hit spans a break; in text mode "temp" matches both "temp" and
        // "TEMP".
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bytes");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("hits");
        QTest::newRow("bytes across packet lines")
            << QStringLiteral("01 03 00 0A \n01 03 \n10 30 01 \n03 ") << true << "0103"
            << QStringList{"01 03", "01 03", "01 \n03"};
        QTest::newRow("text") << QStringLiteral("temp 21\nTEMP 22\nrh 40") << false << "temp"
                              << QStringList{"temp", "TEMP"};
    }
    void findSelectsEveryHitInTurn() {
        QFETCH(QString, text);
        QFETCH(bool, bytes);
        QFETCH(QString, pattern);
        QFETCH(QStringList, hits);
        TerminalView view;
        // setFindsBytes takes a callable that tells the view whether a find searches bytes.
        view.setFindsBytes([bytes] { return bytes; });
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(text);
        waitForFrame(view);
        // The text area before the bar opens, to compare once it closes.
        const QRect textArea = view.viewport()->geometry();

        QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(view.findShown());
        QLineEdit* field = view.findBar()->field();
        QTRY_VERIFY(field->hasFocus());
        // The open bar lies below the text area, which gives up height for it.
        QVERIFY(view.viewport()->geometry().bottom() < view.findBar()->geometry().top());
        QTest::keyClicks(field, pattern);
        // Typing the pattern selects the first hit and pauses the view.
        QCOMPARE(view.selectedText(), hits.first());
        QVERIFY(view.isPaused());
        QCOMPARE(int(view.shownHits().size()), hits.size());

        QStringList found{view.selectedText()};
        // F3 once per hit goes through all of them and comes back to the first, so found is the
        // hits with the first added again.
        for (int i = 1; i <= hits.size(); ++i) {
            QTest::keyClick(field, Qt::Key_F3);
            found << view.selectedText();
        }
        QCOMPARE(found, hits + QStringList{hits.first()});
        QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
        // Shift+F3 from the first hit goes back around to the last.
        QCOMPARE(view.selectedText(), hits.last());

        // Escape closes the bar, drops the shown hits and gives the text area its old geometry.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!view.findShown());
        QVERIFY(view.shownHits().empty());
        QCOMPARE(view.viewport()->geometry(), textArea);
    }

    void findGoesOnWhileLinesArrive() {
        TerminalView view;
        view.setFindsBytes([] { return true; });
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(QStringLiteral("AA 01 \n02 03 \n"));
        waitForFrame(view);
        view.openFind();
        // In byte mode "01 02" first matches across the break after "AA 01".
        QTest::keyClicks(view.findBar()->field(), QStringLiteral("01 02"));
        QCOMPARE(view.selectedText(), QStringLiteral("01 \n02"));
        const qsizetype oldEnd = view.shownText().size();
        for (int i = 0; i < 20; ++i) {
            // Twenty posts, each with "01 02 " on one line, add later hits while the first stays
            // selected and the view stays paused.
            view.PostTerminal(QStringLiteral("FF FF \n01 02 \n"));
            waitForFrame(view);
        }
        QCOMPARE(view.selectedText(), QStringLiteral("01 \n02"));
        QVERIFY(view.isPaused());
        // Return goes to the next hit, in text that arrived after the find began.
        QTest::keyClick(view.findBar()->field(), Qt::Key_Return);
        QCOMPARE(view.selectedText(), QStringLiteral("01 02"));
        QVERIFY(view.caretPosition() > oldEnd);
        QCOMPARE(view.findBar()->status(), QString());
        // One more digit makes the pattern "01 027"; the bar then shows the status text checked
        // next in place of an empty one.
        QTest::keyClicks(view.findBar()->field(), QStringLiteral("7"));
        QCOMPARE(view.findBar()->status(), QStringLiteral("Нужны байты: 01 03"));
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need.
QTEST_MAIN(TestTerminalReading)
#include "tst_terminalreading.moc"
