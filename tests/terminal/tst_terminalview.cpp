/*
 * Tests what a TerminalView holds, shows and paints. Received, sent and other-port text is merged
 * into lines that keep their origins, and a gutter shows each line's stamp and mark. Posts trim
 * the history in steps above a limit and keep long streams bounded, cutting long lines only at
 * whole hex bytes. Appends are batched into frames that paint only the changed rows, while the
 * user selects, copies and edits by keyboard and mouse. The helpers build numbered lines, hex byte
 * text and digit runs, press named key sequences, grab on-screen pixels and record paint events on
 * the viewport.
 */
#include "terminal/widgets/TerminalView.h"

#include "terminal/widgets/ScrollBarStyle.h"
#include "terminal/widgets/TerminalScrollBar.h"

#include <QClipboard>
#include <QDateTime>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

namespace {

// True when the second step starts with 'S', the step that posts a run of sent lines at once; only
// the flood row of the traced-lines data has one.
bool step0IsFlood(const QStringList& steps) {
    return steps.size() > 1 && steps[1].startsWith(u'S');
}

// An optional long line first, then "L1" to "L<count>" joined by breaks with no final break:
// numberedLines(3) is "L1\nL2\nL3", three lines, and a long line makes it count + 1.
QString numberedLines(int count, const QString& longLine = {}) {
    QStringList lines;
    if (!longLine.isEmpty())
        lines << longLine;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("L%1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Byte values count up from 0 and wrap at 256, each as two uppercase digits and a blank, so
// hexBytes(3) is "00 01 02 ", three characters per byte.
QString hexBytes(int count) {
    QString s;
    s.reserve(3 * count);
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("%1 ").arg(i & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

// Hex byte text of whole bytes only: two hex digits and a blank, again and again.
bool wholeHexBytes(const QString& text) {
    static const QRegularExpression byte(QStringLiteral("^[0-9A-F]{2} $"));
    // Empty text, or a length that is not a multiple of three, cannot be whole bytes; each
    // three-character slice must match the anchored pattern.
    if (text.isEmpty() || text.size() % 3 != 0)
        return false;
    for (qsizetype i = 0; i < text.size(); i += 3)
        if (!byte.match(QStringView(text).mid(i, 3)).hasMatch())
            return false;
    return true;
}

QString chunk(int length, int seed) {
    // Digits cycling from the seed, so chunk(4, 8) is "8901"; there is no break in it, so a chunk
    // is always one line.
    QString s(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        s[i] = QChar(u'0' + (seed + i) % 10);
    return s;
}

// Presses keys named like "S-Left C-c x": S- shift, C- control; a single
// character types it.
void pressKeys(QWidget& view, const QString& keys) {
    static const QHash<QString, Qt::Key> named{
        {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},
        {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
        {"Insert", Qt::Key_Insert}, {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete}, {"Return", Qt::Key_Return},
        {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}};
    // Keys are taken between blanks. A prefix is taken only when something follows it, and S- must
    // come before C- (in "C-S-x" the S- stays in the key). One character is clicked as itself; any
    // other name is looked up in the table, and an unknown one yields Qt::Key(0).
    for (QString key : keys.split(u' ', Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modifiers;
        if (key.size() > 2 && key.startsWith(QLatin1String("S-"))) {
            modifiers |= Qt::ShiftModifier;
            key.remove(0, 2);
        }
        if (key.size() > 2 && key.startsWith(QLatin1String("C-"))) {
            modifiers |= Qt::ControlModifier;
            key.remove(0, 2);
        }
        if (key.size() == 1)
            QTest::keyClick(&view, key.at(0).toLatin1(), modifiers);
        else
            QTest::keyClick(&view, named.value(key), modifiers);
    }
}

// A terminal of 300 x 200 pixels in a shown window, without focus: the caret
// blinks only where the user types, and would paint on its own.
struct ShownTerminal {
    QWidget window;
    // The view is a child of the window, which owns and deletes it.
    TerminalView* view = new TerminalView(&window);

    bool show() {
        view->setGeometry(0, 0, 300, 200);
        window.show();
        const bool exposed = QTest::qWaitForWindowExposed(&window);
        // Focus is cleared after the window is exposed, so no blinking caret adds paints of its
        // own.
        view->clearFocus();
        return exposed;
    }
};

// The widget's pixels as the window shows them (grab() would paint it anew).
QImage onScreen(QWidget& widget) {
    // The widget's offset in its window picks out its rectangle from a grab of the window on
    // screen.
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

// A scroll bar as a fresh paint shows it, on a ground it never leaves showing.
QImage renderedBar(QScrollBar& bar) {
    QImage image(bar.size(), QImage::Format_RGB32);
    // Magenta shows any pixel the bar leaves unpainted, so two renders compare as whole images.
    image.fill(Qt::magenta);
    bar.render(&image);
    return image;
}

// Records what a terminal paints.
class PaintRecorder : public QObject {
public:
    // Events already queued are handled before the filter goes in, so only paints caused after
    // construction are counted; rowHeight is the font's line height.
    explicit PaintRecorder(TerminalView& view) : rowHeight(QFontMetrics(view.font()).height()) {
        QCoreApplication::processEvents();
        view.viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // Every paint adds its region and counts one; returning false lets the viewport still
        // paint.
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
            ++count;
        }
        return false;
    }
    QRegion region;
    int count = 0;
    int rowHeight;
};

} // namespace

// Each test builds its own TerminalView; the tests that paint or scroll show it and wait for
// exposure, while the rest drive it unshown.
class TestTerminalView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sent lines and the other port's runs around the received lines: each
    // step is the call, the text it carries and the lines that then stand
    // (direction letters: r received, s sent, o other port).
    void tracedLinesKeepReceivedLinesWhole_data() {
        // Steps beyond r, s and o: "e:" ends a packet, "x:" ends the other port's run, and "S:<n>"
        // posts n sent lines "X". In "sent waits for the line end" X and Y wait until "c\n"
        // completes "abc" and then stand as lines of their own, before "d".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("directions");
        QTest::newRow("sent with nothing in progress")
            << QStringList{"s:X", "r:ab\n"} << QStringList{"X", "ab"} << "sr";
        QTest::newRow("sent waits for the line end") << QStringList{"r:ab", "s:X", "s:Y", "r:c\nd"}
                                                     << QStringList{"abc", "X", "Y", "d"} << "rssr";
        QTest::newRow("sent waits for the packet end")
            << QStringList{"r:01 ", "s:58 ", "r:02 ", "e:"} << QStringList{"01 02 ", "58 "} << "rs";
        QTest::newRow("a CR LF split over two pieces is one line end")
            << QStringList{"r:ab\r", "s:X", "r:\ncd"} << QStringList{"ab", "X", "cd"} << "rsr";
        QTest::newRow("directions alternate")
            << QStringList{"r:a", "o:b", "r:c", "o:d\ne", "r:f"}
            << QStringList{"a", "b", "c", "d", "e", "f"} << "roroor";
        // Traced: "01 " received, "02 " from the other port, a packet end, "03 " joining "02 " on
        // the same line, endRunOf, and then "04 " starting a new line.
        QTest::newRow("the other port's run ends at its packet end only")
            << QStringList{"r:01 ", "o:02 ", "e:", "o:03 ", "x:", "o:04 "}
            << QStringList{"01 ", "02 03 ", "04 "} << "roo";
        QTest::newRow("too many waiting sent lines end the line")
            << QStringList{"r:ab", "S:65", "r:c"} << QStringList{"ab", "X", "c"} << "rsr";
    }
    void tracedLinesKeepReceivedLinesWhole() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, lines);
        QFETCH(QString, directions);
        TerminalView view;
        // Each call takes the next stamp, so every line's origin is distinct.
        qint64 stamp = 1;
        for (const QString& step : steps) {
            const QString text = step.mid(2);
            switch (step[0].unicode()) {
            case u'r':
                view.PostTerminal(text, LineOrigin{stamp++, LineDirection::Received});
                break;
            case u'o':
                view.PostTerminal(text, LineOrigin{stamp++, LineDirection::OtherPort});
                break;
            case u's':
                view.postSentLine(text, stamp++);
                break;
            case u'S':
                for (int i = 0; i < text.toInt(); ++i)
                    view.postSentLine(QStringLiteral("X"), stamp++);
                break;
            case u'e':
                view.appendLineBreakAtPacketEnd();
                break;
            case u'x':
                view.endRunOf(LineDirection::OtherPort);
                break;
            }
        }
        const TerminalLines& shown = view.lines();
        QStringList texts;
        QString letters;
        for (int i = 0; i < shown.lines(); ++i) {
            // Empty lines, such as the open line after a final break, are skipped.
            if (shown.lineLength(i) == 0)
                continue;
            texts << shown.text().mid(shown.lineStart(i), shown.lineLength(i));
            // The direction's integer value indexes "rso"; the letters match only with the enum
            // ordered received, sent, other port.
            letters += QStringLiteral("rso")[int(shown.origin(i).direction)];
        }
        // For the flood only the number of lines and the first and last are checked: "ab" first,
        // "c" last, kMostWaitingSent + 3 lines in all.
        if (step0IsFlood(steps)) {
            QCOMPARE(texts.size(), TerminalView::kMostWaitingSent + 3);
            QCOMPARE(texts.first(), lines.first());
            QCOMPARE(texts.last(), lines.last());
            return;
        }
        QCOMPARE(texts, lines);
        QCOMPARE(letters, directions);
        // What the user copies is the received text, line breaks as they stand.
        QCOMPARE(view.text().count(u'\n'), shown.lines() - 1);
    }

    // The gutter shows each line's stamp and mark beside it, never in the
    // text; without a gutter the text starts at the margin as before.
    void gutterShowsStampsAndMarks_data() {
        // Stamps 0 is none, 1 the time of day and 2 the time since the previous line; a mark is "»
        // " for a sent line and blank for a received one, and monitor adds "→ " to received lines.
        QTest::addColumn<int>("stamps");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<bool>("monitor");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("none") << 0 << false << false << ""
                              << "";
        QTest::newRow("time of day") << 1 << false << false << "03:04:05.678 "
                                     << "03:04:05.683 ";
        QTest::newRow("since the previous line") << 2 << false << false << "             "
                                                 << "      +0.005 ";
        QTest::newRow("marks") << 0 << true << false << "  "
                               << "» ";
        QTest::newRow("monitor") << 1 << true << true << "03:04:05.678 → "
                                 << "03:04:05.683 » ";
    }
    void gutterShowsStampsAndMarks() {
        QFETCH(int, stamps);
        QFETCH(bool, marks);
        QFETCH(bool, monitor);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const qint64 at =
            QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)).toMSecsSinceEpoch() * 1000;
        TerminalView view;
        view.resize(400, 200);
        view.setGutter({TerminalOptions::Stamps(stamps), marks, monitor});
        view.PostTerminal(QStringLiteral("abc\n"), LineOrigin{at, LineDirection::Received});
        view.postSentLine(QStringLiteral("X"), at + 5'000);
        QCOMPARE(view.gutterText(0), first);
        QCOMPARE(view.gutterText(1), second);
        QCOMPARE(view.text(), QStringLiteral("abc\nX\n"));
        // The gutter takes width only when it shows something.
        QCOMPARE(view.gutterWidth() > 0, !first.isEmpty());
        view.setCopyWithStamps(true);
        // Copying with stamps puts each line's gutter text before it; without, text() holds only
        // the lines.
        QCOMPARE(view.text(), first + u"abc\n" + second + u"X\n");
    }

    void postTrimsOnlyAboveTheLimit_data() {
        // Above 550 counted lines a post trims in steps of 100 until 550 or fewer remain: 551
        // leaves 451, 650 leaves 550, and 651 leaves 451 after losing 200.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("linesAfter");
        QTest::newRow("550 lines kept") << numberedLines(550) << "L1" << 550;
        QTest::newRow("551 lines lose 100") << numberedLines(551) << "L101" << 451;
        QTest::newRow("650 lines lose 100") << numberedLines(650) << "L101" << 550;
        QTest::newRow("651 lines lose 200") << numberedLines(651) << "L201" << 451;
        // One line of 3 * 256 characters and 547 short ones: 550 lines as counted.
        const QString longLine(3 * 256, u'x');
        // A line of 3 x 256 characters counts three times: 3 + 547 = 550 is kept, and 3 + 548 =
        // 551 drops the long line and L1 to L97, 100 counted lines, so L98 comes first.
        QTest::newRow("long line counts thrice, 550")
            << numberedLines(547, longLine) << longLine << 550;
        QTest::newRow("long line counts thrice, 551")
            << numberedLines(548, longLine) << "L98" << 451;
        // Trimming may cut a long line where its counted lines meet.
        QTest::newRow("long line cut")
            << numberedLines(248, QString(400 * 256, u'y')) << QString(300 * 256, u'y') << 548;
    }
    void postTrimsOnlyAboveTheLimit() {
        QFETCH(QString, before);
        QFETCH(QString, firstLine);
        QFETCH(int, linesAfter);
        TerminalView view;
        view.setText(before);
        // The post of "+" runs the trim, and it joins the old last line, since it holds no break.
        view.PostTerminal(QStringLiteral("+"));
        const QString text = view.text();
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), firstLine);
        QVERIFY(text.endsWith(before.section(QLatin1Char('\n'), -1) + QLatin1Char('+')));
        QCOMPARE(view.lineCount(), linesAfter);
    }

    void longStreamStaysBounded_data() {
        // Twenty MB in chunks: 4096 characters without breaks, 20000 with a break every 20th (1000
        // lines per append), or 1 MB, written as 1 and replaced in the test.
        QTest::addColumn<int>("chunkLength");
        QTest::addColumn<int>("lineEvery");
        QTest::newRow("20 MB without line breaks") << 4096 << 0;
        QTest::newRow("20 MB of 1000-line appends") << 20000 << 20;
        QTest::newRow("20 MB in 1 MB appends") << 1 << 0;
    }
    void longStreamStaysBounded() {
        QFETCH(int, chunkLength);
        QFETCH(int, lineEvery);
        if (chunkLength == 1)
            chunkLength = 1 << 20;
        TerminalView view;
        constexpr qint64 total = 20LL << 20;
        // Per append at most the lines of the append itself come on top of the
        // 550, and never more than the hard limit.
        const int perAppend = lineEvery ? chunkLength / lineEvery : chunkLength / 256;
        const int maxLines =
            std::min(TerminalView::kTrimAbove + perAppend + 1, TerminalView::kHardLineLimit);
        QString last;
        int maxSeen = 0;
        for (qint64 sent = 0, i = 0; sent < total; sent += chunkLength, ++i) {
            // The loop index seeds each chunk, so consecutive appends differ.
            last = chunk(chunkLength, static_cast<int>(i));
            if (lineEvery) {
                // Breaks go at positions lineEvery - 1, 2 x lineEvery - 1, and so on: 19, 39, ...
                // for a line every 20 characters.
                for (int p = lineEvery - 1; p < chunkLength; p += lineEvery)
                    last[p] = u'\n';
            }
            view.PostTerminal(last);
            maxSeen = std::max(maxSeen, view.lineCount());
        }
        QVERIFY2(maxSeen <= maxLines, qPrintable(QString::number(maxSeen)));
        // Shown text is bounded by one more counted line than allowed, times kCharsPerLine
        // characters.
        QVERIFY(view.shownText().size() <= (maxLines + 1) * TerminalView::kCharsPerLine);
        // A single append larger than the hard limit keeps only its newest part.
        const QString text = view.text();
        // When the text is shorter than the last append, the text is that append's newest part at
        // exactly kTrimAbove lines; otherwise the whole last append is at its end.
        if (text.size() < last.size()) {
            QVERIFY(last.endsWith(text));
            QCOMPARE(view.lineCount(), TerminalView::kTrimAbove);
        } else {
            QVERIFY(text.endsWith(last));
        }
    }

    void lineEndsAndControlBytesAreShown() {
        TerminalView view;
        // Eleven characters, with NUL, CR LF, a lone CR, LF and ESC among them.
        view.PostTerminal(QString::fromLatin1("A\0B\r\nC\rD\nE\x1b", 11));
        QCOMPARE(view.shownText(), QString::fromUtf8("A\u2400B\nC\nD\nE\u241b"));
        // text() gives back the received characters with each line end as one "\n", so CR LF
        // shrinks eleven to ten.
        QCOMPARE(view.text(), QString::fromLatin1("A\0B\nC\nD\nE\x1b", 10));
        // Rows are the shown text split at its breaks: no row is wrapped at this length.
        QCOMPARE(view.shownRows(), QString::fromUtf8("A\u2400B\nC\nD\nE\u241b").split(u'\n'));
    }

    void crLfSplitBetweenAppendsIsOneLineBreak() {
        TerminalView view;
        view.PostTerminal(QStringLiteral("A\r"));
        view.PostTerminal(QStringLiteral("\nB"));
        QCOMPARE(view.text(), QStringLiteral("A\nB"));
        // A cleared terminal forgets the CR.
        view.PostTerminal(QStringLiteral("C\r"));
        view.clear();
        // clear() forgets the held CR, so the LF after it is a line end of its own.
        view.PostTerminal(QStringLiteral("\nD"));
        QCOMPARE(view.text(), QStringLiteral("\nD"));
    }

    void packetEndStartsTheNextPacketOnANewLine() {
        TerminalView view;
        view.PostTerminal(QStringLiteral("41 0D 0A "));
        // The packet end starts a new line although "0D 0A " is only byte text with no break in
        // it.
        view.appendLineBreakAtPacketEnd();
        view.PostTerminal(QStringLiteral("42 "));
        QCOMPARE(view.text(), QStringLiteral("41 0D 0A \n42 "));
        QCOMPARE(view.lineCount(), 2);
    }

    void longLinesAreNotBrokenInTheText() {
        TerminalView view;
        // Ten thousand digits and a no-break space, posted in two halves, stay one line in the
        // text and on the clipboard.
        const QString stream = chunk(10000, 3) + QChar(0xA0);
        view.PostTerminal(stream.left(5000));
        view.PostTerminal(stream.mid(5000));
        QCOMPARE(view.text(), stream);
        view.selectAll();
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), stream);
    }

    // A packet line long enough to be trimmed inside: the terminal and a copy
    // of it start at a whole byte.
    void trimInsideAPacketLineLeavesWholeBytes() {
        TerminalView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // 600 counted lines in one line: the trim cuts 100 of them, inside a byte,
        // from the content and from the paragraphs already shown.
        view.PostTerminal(hexBytes(600 * TerminalView::kCharsPerLine / 3));
        // The rows are laid out before the trim, so the trim must cut shown paragraphs as well as
        // the text.
        view.showPending();
        view.PostTerminal(QStringLiteral("41 "));
        QVERIFY2(wholeHexBytes(view.text()), qPrintable(view.text().left(12)));
        QCOMPARE(view.lineCount(), 501);
        // The shown rows hold the same text, wrapped only between bytes.
        QCOMPARE(view.shownRows().join(QString()), view.text());
        for (const QString& row : view.shownRows())
            QVERIFY2(wholeHexBytes(row), qPrintable(row.left(12)));
        view.selectAll();
        view.copy();
        QVERIFY(wholeHexBytes(QGuiApplication::clipboard()->text()));
    }

    // A long line is one line: it is wrapped only at the view's width, hex
    // byte text only between bytes, and copied whole. A row ends early only
    // where the data breaks the line.
    void longLinesAreWrappedOnlyAtTheWidth_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<int>("firstPiece");
        // Each first piece ends inside a unit: 500 and 1000 are not multiples of three, and 1001
        // characters end inside a "word " of five.
        QTest::newRow("HEX packet of 1000 bytes") << hexBytes(1000) << true << 500;
        QTest::newRow("HEX packet of 2000 bytes, split inside a byte")
            << hexBytes(2000) << true << 1000;
        QTest::newRow("ASCII line of 3000 characters") << chunk(3000, 1) << false << 500;
        QTest::newRow("ASCII words of 2000 characters")
            << QStringLiteral("word ").repeated(400) << false << 1001;
    }
    void longLinesAreWrappedOnlyAtTheWidth() {
        QFETCH(QString, line);
        QFETCH(bool, hex);
        QFETCH(int, firstPiece);
        TerminalView view;
        // 333 pixels wide, so the long line wraps into many rows.
        view.resize(333, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(line.left(firstPiece));
        view.PostTerminal(line.mid(firstPiece));
        // A hex line ends at its packet end, a text line at a "\n", and then "41 " starts a row of
        // its own.
        if (hex)
            view.appendLineBreakAtPacketEnd();
        else
            view.PostTerminal(QStringLiteral("\n"));
        view.PostTerminal(QStringLiteral("41 "));
        QCOMPARE(view.text(), line + QStringLiteral("\n41 "));

        const QStringList rows = view.shownRows();
        QCOMPARE(rows.last(), QStringLiteral("41 "));
        // Wrapping adds and drops no character: the rows before the last join back into the line.
        QCOMPARE(rows.mid(0, rows.size() - 1).join(QString()), line);
        QVERIFY(rows.size() > 3);
        const QFontMetricsF metrics(view.font());
        // The width a row may fill is the viewport's width less the margin on each side.
        const qreal width = view.viewport()->width() - 2 * TerminalView::kMargin;
        for (int r = 0; r + 1 < rows.size(); ++r) {
            const QString& row = rows[r];
            if (hex)
                QVERIFY2(wholeHexBytes(row), qPrintable(row.left(12)));
            // Trailing blanks do not count against the width.
            QVERIFY(metrics.horizontalAdvance(row.trimmed()) <= width);
            // Every row but the line's last is full: the next word would not fit.
            if (r + 2 < rows.size()) {
                const QString next = rows[r + 1].section(u' ', 0, 0);
                // A row was full if adding the next row's first character (hex, or text cut inside
                // a word) or the next row's first word would pass the width.
                const QString longer = hex || !row.endsWith(u' ') ? row + next.left(1) : row + next;
                QVERIFY2(metrics.horizontalAdvance(longer) > width, qPrintable(row));
            }
        }
        view.selectAll();
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), line + QStringLiteral("\n41 "));
    }

    void caretFollowsEveryProgramChange_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("caret");
        // setText puts the caret after "AB", before the trailing blanks, at 2; a post moves it to
        // the very end, 4 + 3 = 7; a packet end moves it to 4 + 1 = 5; clear moves it to 0.
        QTest::newRow("set text, blanks cut") << "set" << 2;
        QTest::newRow("post, very end") << "post" << 7;
        QTest::newRow("packet end") << "packetEnd" << 5;
        QTest::newRow("clear") << "clear" << 0;
    }
    void caretFollowsEveryProgramChange() {
        QFETCH(QString, action);
        QFETCH(int, caret);
        TerminalView view;
        view.setText(QStringLiteral("AB  "));
        // The caret is moved to the start first, so each action must put it in place itself.
        view.setCaretPosition(0);
        if (action == QLatin1String("set"))
            view.setText(QStringLiteral("AB  "));
        else if (action == QLatin1String("post"))
            view.PostTerminal(QStringLiteral("41 "));
        else if (action == QLatin1String("packetEnd"))
            view.appendLineBreakAtPacketEnd();
        else
            view.clear();
        QCOMPARE(view.caretPosition(), caret);
    }

    void appendsWithinOneFrameMatchAppendsShownOneByOne_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("appends");
        // Appends that take 540 lines past 550, 700 lines that trim on every append, a 600 x 256
        // line that is cut while it grows, a 2500-line append past the hard limit, a CR LF split
        // between appends, and hex lines of 15 counted lines each (3840 characters), cut inside a
        // line twice.
        QTest::newRow("short lines across the trim")
            << numberedLines(540)
            << QStringList{"\nA", "\nB\nC", "\n", "D", "\nE\nF\nG\nH\nI\nJ\nK"};
        QTest::newRow("every append trims")
            << numberedLines(700) << QStringList{"\n1\n2", "\n3", "\n4\n5\n6"};
        QTest::newRow("long line cut while growing")
            << QString(600 * 256, u'y')
            << QStringList{QString(300, u'z'), "\nq", QString(5000, u'w')};
        QTest::newRow("one append past the hard limit")
            << numberedLines(10) << QStringList{"x", numberedLines(2500), "\ntail"};
        QTest::newRow("CR LF split between appends")
            << QString() << QStringList{"A\r", "\nB\r", "C"};
        QTest::newRow("hex lines cut inside a line, twice")
            << QString(QStringLiteral("0A 1B ").repeated(640) + u'\n').repeated(37)
            << QStringList{"FF ", "\n" + QStringLiteral("C3 ").repeated(1600), "\n01"};
    }
    void appendsWithinOneFrameMatchAppendsShownOneByOne() {
        QFETCH(QString, before);
        QFETCH(QStringList, appends);
        TerminalView oneByOne;
        TerminalView burst;
        oneByOne.setText(before);
        burst.setText(before);
        for (const QString& piece : appends) {
            // One view shows after each append; the other never calls showPending, so its appends
            // pile up for one frame. Text and line count must still agree after every append.
            oneByOne.PostTerminal(piece);
            oneByOne.showPending();
            burst.PostTerminal(piece);
            QCOMPARE(burst.text(), oneByOne.text());
            QCOMPARE(burst.lineCount(), oneByOne.lineCount());
        }
        burst.appendLineBreakAtPacketEnd();
        oneByOne.appendLineBreakAtPacketEnd();
        // The burst still has rows waiting; reading its rows and caret brings them out, so nothing
        // is pending afterwards.
        QVERIFY(burst.hasPending());
        QCOMPARE(burst.text(), oneByOne.text());
        QCOMPARE(burst.shownRows(), oneByOne.shownRows());
        QCOMPARE(burst.caretPosition(), oneByOne.caretPosition());
        QVERIFY(!burst.hasPending());
        // Rows kept across trims are the rows of the same text laid out anew.
        TerminalView fresh;
        // A view given the same text at once lays out rows from scratch, and the rows kept across
        // trims must equal them.
        fresh.setText(burst.text());
        QCOMPARE(burst.shownRows(), fresh.shownRows());
        QCOMPARE(oneByOne.shownRows(), fresh.shownRows());
    }

    void viewFollowsWithinAFrame() {
        TerminalView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Installed before the posts, so the recorder sees every paint they cause.
        PaintRecorder painted(view);
        view.PostTerminal(QStringLiteral("A\nB"));
        view.PostTerminal(QStringLiteral("C"));
        // The content changes at once, but the paint waits for the frame: nothing is painted while
        // the rows are pending.
        QCOMPARE(view.text(), QStringLiteral("A\nBC"));
        QCOMPARE(view.lineCount(), 2);
        QVERIFY(view.hasPending());
        QVERIFY(painted.region.isEmpty());
        QTRY_VERIFY(!view.hasPending());
        QTRY_VERIFY(
            painted.region.contains(QRect(0, TerminalView::kMargin, 20, 2 * painted.rowHeight)));
        QCOMPARE(view.shownRows(), (QStringList{"A", "BC"}));
    }

    // The bar is shown once the rows do not fit, stays while a stream grows its
    // range frame by frame, and goes when the rows fit again; the viewport
    // gives the bar its width and takes it back.
    void scrollBarShownOnlyWhileRowsOverflow() {
        ShownTerminal terminal;
        QVERIFY(terminal.show());
        TerminalView& view = *terminal.view;
        QScrollBar* bar = view.verticalScrollBar();
        // Width of the text area before any bar takes space from it.
        const int fullWidth = view.viewport()->width();
        view.PostTerminal(QStringLiteral("A\n"));
        QTRY_VERIFY(!view.hasPending());
        QVERIFY(!bar->isVisible());
        // Five frames of 20 lines each: the bar appears, the text area narrows, and the view stays
        // at the end.
        for (int frame = 0; frame < 5; ++frame) {
            view.PostTerminal(QString(QStringLiteral("line\n")).repeated(20));
            QTRY_VERIFY(!view.hasPending());
            QTRY_VERIFY(bar->isVisible());
            QVERIFY(view.viewport()->width() < fullWidth);
            QCOMPARE(bar->value(), bar->maximum());
        }
        // Clearing the rows hides the bar and gives the width back.
        view.clear();
        QTRY_VERIFY(!bar->isVisible());
        QTRY_COMPARE(view.viewport()->width(), fullWidth);
    }

    // A stream that keeps coming is shown at the stream's frame rate, not at
    // the rate it arrives, and no row of it is lost on the way.
    void steadyStreamIsShownAtTheStreamFrameRate() {
        ShownTerminal terminal;
        QVERIFY(terminal.show());
        TerminalView* view = terminal.view;
        PaintRecorder painted(*view);
        QElapsedTimer streaming;
        streaming.start();
        int posted = 0;
        QTimer arrivals;
        // A precise 4 ms timer posts a line each time, far more often than a stream frame.
        arrivals.setTimerType(Qt::PreciseTimer);
        QObject::connect(&arrivals, &QTimer::timeout, view,
                         [&] { view->PostTerminal(QStringLiteral("L%1\n").arg(++posted)); });
        arrivals.start(4);
        // An event loop of its own: QTest::qWait sleeps between its passes.
        QEventLoop streamFor;
        QTimer::singleShot(300, &streamFor, &QEventLoop::quit);
        streamFor.exec();
        arrivals.stop();
        const qint64 streamedMs = streaming.elapsed();
        QTRY_VERIFY(!view->hasPending());
        QVERIFY(posted > 10);
        // At most one paint per kStreamFrameMs of streaming, with two to spare.
        QVERIFY2(
            painted.count <= streamedMs / TerminalView::kStreamFrameMs + 2,
            qPrintable(QStringLiteral("%1 paints in %2 ms").arg(painted.count).arg(streamedMs)));
        // Each post ends in a break: posted lines plus the empty open line, none lost.
        QCOMPARE(view->lineCount(), posted + 1);
        QVERIFY(view->shownRows().contains(QStringLiteral("L%1").arg(posted)));
    }

    // Nobody sees a hidden terminal: its rows wait and nothing is painted, the
    // content does not wait, and showing or reading it brings everything at once.
    void hiddenTerminalCatchesUpWhenShown() {
        QWidget window;
        auto* view = new TerminalView(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Hidden after the window is exposed, so the view never paints while the posts arrive.
        view->hide();
        PaintRecorder painted(*view);
        view->PostTerminal(numberedLines(600));
        // 601 lines are trimmed at once to 501: the content does not wait for a frame, only the
        // rows do.
        view->PostTerminal(QStringLiteral("\nA"));
        // Three frames pass with the rows still waiting and no paint.
        QTest::qWait(3 * TerminalView::kFrameMs);
        QVERIFY(view->hasPending());
        QCOMPARE(painted.count, 0);
        QCOMPARE(view->lineCount(), 501);
        // Showing it brings out every row at once, with the caret at the end.
        view->show();
        QVERIFY(!view->hasPending());
        QCOMPARE(view->shownRows().join(u'\n'), view->shownText());
        QCOMPARE(view->shownText(), view->text());
        QCOMPARE(view->caretPosition(), view->text().size());
    }

    // A trickle paints only what it adds: rows already on screen are moved as
    // pixels, and a change that shows nothing new paints nothing.
    void onlyChangedRowsArePainted_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<int>("rowsPainted");
        // "0D 0A " changes only the last row; "x\nL61\nL62" changes the last row and adds two; 551
        // lines plus "\nL552" pass 550 and trim; 37 lines of 3840 characters are 555 counted
        // lines, so "CD " trims 100, which is six lines and ten counted lines of the seventh. A
        // packet end adds nothing visible.
        QTest::newRow("text added to the last row") << numberedLines(3) << "0D 0A " << 1;
        QTest::newRow("a row scrolled in") << numberedLines(60) << "\nL61" << 1;
        QTest::newRow("two rows scrolled in") << numberedLines(60) << "x\nL61\nL62" << 3;
        QTest::newRow("a row scrolled in across a trim") << numberedLines(551) << "\nL552" << 1;
        // Lines of 15 counted lines each: the trim cuts inside the seventh.
        QTest::newRow("text added across a trim inside a line")
            << QString(QStringLiteral("AB ").repeated(1280) + u'\n').repeated(37) << "CD " << 1;
        QTest::newRow("packet end below the end") << numberedLines(60) << "packetEnd" << 0;
        QTest::newRow("packet end on an empty view") << QString() << "packetEnd" << 0;
    }
    void onlyChangedRowsArePainted() {
        QFETCH(QString, before);
        QFETCH(QString, added);
        QFETCH(int, rowsPainted);
        ShownTerminal terminal;
        QVERIFY(terminal.show());
        TerminalView* view = terminal.view;
        view->PostTerminal(before);
        QTRY_VERIFY(!view->hasPending());
        // Three more frames let any late paints finish before the recorder starts.
        QTest::qWait(3 * TerminalView::kFrameMs);
        const QImage shownBefore = view->viewport()->grab().toImage();
        PaintRecorder painted(*view);
        if (added == QLatin1String("packetEnd"))
            view->appendLineBreakAtPacketEnd();
        else
            view->PostTerminal(added);
        QTRY_VERIFY(!view->hasPending());
        QTest::qWait(3 * TerminalView::kFrameMs);
        const QRect area = painted.region.boundingRect();
        // Scrolled to its end, the view shows a part of a row below the last one.
        const int partRow = view->verticalScrollBar()->value() > 0
                                ? view->viewport()->height() % painted.rowHeight
                                : 0;
        // The painted area may be no taller than the expected rows plus that partial row.
        QVERIFY2(area.height() <= rowsPainted * painted.rowHeight + partRow,
                 qPrintable(QStringLiteral("%1 painted").arg(area.height())));
        QCOMPARE(area.isEmpty(), rowsPainted == 0);
        // When nothing should paint, the viewport must look exactly as before.
        if (rowsPainted == 0)
            QCOMPARE(view->viewport()->grab().toImage(), shownBefore);
        // What the moved and painted pixels show is what a full paint shows.
        const QImage shown = onScreen(*view->viewport());
        // repaint() paints the whole viewport at once; the screen must not change, so the rows
        // moved as pixels equal a full paint.
        view->viewport()->repaint();
        QCOMPARE(shown, onScreen(*view->viewport()));
    }

    // The user's selection, copy and edits by keyboard; the terminal's text and
    // what is copied follow them.
    void keysSelectCopyAndEdit_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("copied");
        // The caret starts at the end, so three Shift+Left reach back over the break to select
        // "\nCD".
        QTest::newRow("shift+arrows, ctrl+C across a line break") << "AB\nCD"
                                                                  << "S-Left S-Left S-Left C-c"
                                                                  << "AB\nCD"
                                                                  << "\nCD";
        QTest::newRow("ctrl+A, ctrl+Insert") << "AB\nCD"
                                             << "C-a C-Insert"
                                             << "AB\nCD"
                                             << "AB\nCD";
        QTest::newRow("shift+Up selects to the row above") << "AB\nCD"
                                                           << "S-Up C-c"
                                                           << "AB\nCD"
                                                           << "\nCD";
        QTest::newRow("typing replaces the selection") << "AB\nCD"
                                                       << "S-Left S-Left x"
                                                       << "AB\nx"
                                                       << "";
        QTest::newRow("Backspace and Delete") << "ABCD"
                                              << "Left Left Backspace Delete"
                                              << "AD"
                                              << "";
        QTest::newRow("Enter on the row above") << "AB\nCD"
                                                << "Up Home Return"
                                                << "\nAB\nCD"
                                                << "";
        // Shift+Left selects "D", Ctrl+X cuts it to the clipboard, Home goes to the start, and
        // Ctrl+V pastes it there, giving "DABC".
        QTest::newRow("cut and paste") << "ABCD"
                                       << "S-Left C-x Home C-v"
                                       << "DABC"
                                       << "D";
        QTest::newRow("the selection is replaced by nothing") << "41 42 43 "
                                                              << "S-Home Delete"
                                                              << ""
                                                              << "";
    }
    void keysSelectCopyAndEdit() {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QFETCH(QString, copied);
        // The clipboard is cleared first, so an empty expectation means nothing was copied.
        QGuiApplication::clipboard()->clear();
        TerminalView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(before);
        pressKeys(view, keys);
        QCOMPARE(view.text(), after);
        // The line count follows the edits: one more than the breaks left.
        QCOMPARE(view.lineCount(), int(after.count(u'\n')) + 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        // What is shown follows the edits.
        QCOMPARE(view.shownRows().join(u'\n'), after);
    }

    // Dragging the mouse selects, a double click selects a word (a hex byte).
    void mouseSelects() {
        TerminalView view;
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(QStringLiteral("hello world\n41 42 43"));
        view.showPending();
        const QFontMetricsF metrics(view.font());
        const int rowHeight = view.caretRect().height();
        // Unlike the reading tests' helper, y adds the top margin: the middle of the row below it.
        const auto at = [&](int column, int row) {
            return QPoint(TerminalView::kMargin + qRound(metrics.horizontalAdvance(u'0') * column),
                          TerminalView::kMargin + row * rowHeight + rowHeight / 2);
        };
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(0, 0));
        QTest::mouseMove(view.viewport(), at(5, 0));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(5, 0));
        QCOMPARE(view.selectedText(), QStringLiteral("hello"));
        // Column 4 of row 1 falls on "42", the word from column 3 to column 5.
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at(4, 1));
        QCOMPARE(view.selectedText(), QStringLiteral("42"));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(2, 0));
        // Shift+click extends the selection from the click back to where "42" begins.
        QCOMPARE(view.selectedText(), QStringLiteral("llo world\n41 "));
    }

    void typingLandsAfterEverythingReceived() {
        TerminalView view;
        view.setText(QStringLiteral("AB"));
        view.PostTerminal(QStringLiteral("C\nD"));
        // Typing goes to the end, after everything received.
        QTest::keyClick(&view, Qt::Key_X);
        QCOMPARE(view.text(), QStringLiteral("ABC\nDx"));
        QCOMPARE(view.lineCount(), 2);
        view.PostTerminal(QStringLiteral("E"));
        // A later post lands after the typed text.
        QCOMPARE(view.text(), QStringLiteral("ABC\nDxE"));
        QTest::keyClick(&view, Qt::Key_Home);
        // Home goes to the start of the row "DxE", and Return breaks the line there.
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(view.text(), QStringLiteral("ABC\n\nDxE"));
        QCOMPARE(view.lineCount(), 3);
    }

    void endStaysInViewAfterPost() {
        TerminalView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Three hundred lines overflow the 200-pixel view.
        for (int i = 0; i < 300; ++i)
            view.PostTerminal(QStringLiteral("line %1\n").arg(i));
        QTRY_VERIFY(view.verticalScrollBar()->value() > 0);
        // The caret at the end lies inside the viewport, so the view scrolled to it.
        QVERIFY(view.viewport()->rect().contains(view.caretRect()));
    }

    // The terminal's scroll bar is painted in bands (no thread-pool fills per
    // frame) and looks exactly as the application's style paints it.
    void scrollBarLooksAsTheStylePaintsIt_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("value");
        QTest::newRow("short bar") << 50 << 0;
        QTest::newRow("tall bar at the top") << 400 << 0;
        QTest::newRow("tall bar in the middle") << 437 << 500;
        QTest::newRow("tall bar at the end") << 600 << 1000;
    }
    void scrollBarLooksAsTheStylePaintsIt() {
        QFETCH(int, height);
        QFETCH(int, value);
        // Renders a 16-pixel bar, range 0 to 1000 with a page of 100, once with ScrollBarStyle and
        // once with the default style; the images must match pixel for pixel.
        const auto paint = [&](QStyle* style) {
            QScrollBar bar(Qt::Vertical);
            if (style)
                bar.setStyle(style);
            bar.setRange(0, 1000);
            bar.setPageStep(100);
            bar.setValue(value);
            bar.resize(16, height);
            return renderedBar(bar);
        };
        QCOMPARE(paint(ScrollBarStyle::instance()), paint(nullptr));
        TerminalView view;
        // The view's own bar uses that style.
        QCOMPARE(view.verticalScrollBar()->style(), ScrollBarStyle::instance());
    }

    // Rows received grow the scroll bar's range every frame; the bar is
    // painted only when its handle or arrows change.
    void scrollBarPaintsOnlyWhenItsLookChanges() {
        TerminalView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.PostTerminal(numberedLines(400));
        QTRY_VERIFY(!view.hasPending());
        // Waiting three frames lets the bar's pending paints finish before counting.
        QTest::qWait(3 * TerminalView::kFrameMs);
        auto* bar = qobject_cast<TerminalScrollBar*>(view.verticalScrollBar());
        QVERIFY(bar);
        const int paints = bar->paints();
        const int maximum = bar->maximum();
        view.PostTerminal(QStringLiteral("\nL401"));
        QTRY_VERIFY(!view.hasPending());
        QTest::qWait(3 * TerminalView::kFrameMs);
        // One line adds one to the maximum, and the value follows to it, yet the bar does not
        // repaint.
        QCOMPARE(bar->maximum(), maximum + 1);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(bar->paints(), paints);
        // Moving the handle to the top changes the bar's look, so it paints.
        bar->setValue(0);
        QTRY_VERIFY(bar->paints() > paints);
    }

    // The bar keeps what it knows of its look between paints; a resize in the
    // middle of a stream must still leave it as a fresh paint shows it.
    void scrollBarLooksRightAfterAResizeDuringAStream_data() {
        QTest::addColumn<int>("height");
        QTest::newRow("taller") << 330;
        QTest::newRow("shorter") << 120;
        QTest::newRow("too short for a handle") << 40;
    }
    void scrollBarLooksRightAfterAResizeDuringAStream() {
        QFETCH(int, height);
        TerminalView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* bar = qobject_cast<TerminalScrollBar*>(view.verticalScrollBar());
        QVERIFY(bar);
        // Few rows, so that every new row changes the handle's length.
        view.PostTerminal(numberedLines(40));
        QTRY_VERIFY(!view.hasPending());
        const int paints = bar->paints();
        // The resize makes the bar paint with its new height.
        view.resize(300, height);
        QTRY_VERIFY(bar->paints() > paints);
        // Thirty lines, each shown in its own frame, after the resize.
        for (int i = 0; i < 30; ++i) {
            view.PostTerminal(QStringLiteral("\nline %1").arg(i));
            QTRY_VERIFY(!view.hasPending());
        }
        QCOMPARE(bar->value(), bar->maximum());
        // A fresh bar with the same style, range, steps, value and size; QTRY_COMPARE retries
        // until the screen shows what its render shows.
        QScrollBar fresh(Qt::Vertical);
        fresh.setStyle(bar->style());
        fresh.setRange(bar->minimum(), bar->maximum());
        fresh.setPageStep(bar->pageStep());
        fresh.setSingleStep(bar->singleStep());
        fresh.setValue(bar->value());
        fresh.resize(bar->size());
        QTRY_COMPARE(onScreen(*bar).convertToFormat(QImage::Format_RGB32), renderedBar(fresh));
    }

    // The caret blinks while the user works, then stays shown: an idle
    // terminal with focus paints nothing.
    void caretStopsBlinkingWhenLeftAlone() {
        const int flash = QApplication::cursorFlashTime();
        // A 40 ms flash time makes the blinks quick; the old value is put back at the end.
        QApplication::setCursorFlashTime(40);
        TerminalView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        QTRY_VERIFY(view.hasFocus());
        // A key press counts as the user working and starts the blinking.
        QTest::keyClick(&view, Qt::Key_A);
        PaintRecorder painted(view);
        QTRY_VERIFY(painted.count > 2);
        // Long enough for kBlinksWhileIdle blinks at 40 ms each, after which the blinking stops.
        QTest::qWait(TerminalView::kBlinksWhileIdle * 40);
        const QImage idle = view.viewport()->grab().toImage();
        const int count = painted.count;
        QTest::qWait(200);
        // 200 ms more pass without a single paint.
        QCOMPARE(painted.count, count);
        // The caret stays shown.
        const QRect caret = view.caretRect();
        // The caret is left shown: its centre pixel has the text colour.
        QCOMPARE(idle.pixelColor(caret.center()), view.palette().color(QPalette::Text));
        QApplication::setCursorFlashTime(flash);
    }

    // The window gives the terminal its font after building it; the terminal's
    // cheap layout must survive that, with the size the window chose.
    void fontFromOutsideKeepsGlyphLookupWithoutShaping() {
        TerminalView view;
        // PreferNoShaping holds on the default font, on a font given later and after a point size
        // change, while the size given is kept.
        QVERIFY(view.font().styleStrategy() & QFont::PreferNoShaping);
        view.setFont(QFont(QStringLiteral("Courier New"), 14));
        QVERIFY(view.font().styleStrategy() & QFont::PreferNoShaping);
        QCOMPARE(view.font().pointSize(), 14);
        view.setFontPointSize(9);
        QVERIFY(view.font().styleStrategy() & QFont::PreferNoShaping);
        QCOMPARE(view.font().pointSize(), 9);
    }
};

// QTEST_MAIN makes a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestTerminalView)
#include "tst_terminalview.moc"
