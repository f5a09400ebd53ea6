#pragma once

#include "terminal/LineOrigin.h"
#include "terminal/TerminalLines.h"
#include "terminal/TerminalOptions.h"
#include "terminal/TextFinder.h"
#include "terminal/widgets/RowGlyphs.h"
#include "terminal/widgets/TerminalRows.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <climits>
#include <deque>
#include <functional>
#include <map>

class PauseMark;
class TerminalFindBar;

// A port's terminal. Received text is appended at the end; the oldest lines are
// dropped so that the terminal stays short whatever arrives.
//
// It is a view of its own rather than Qt's plain-text editor because of what
// the editor costs on a real display: it lays the last paragraph out again
// through the general text engine for every frame of a trickle. With it, port
// 1 in HEX at 11.5 KB/s on an X server took 7.55 s of CPU per MB (program and
// server) and took in at most 9.6 MB/s; with this view, which paints
// fixed-pitch rows from cached glyphs, 4.86 s per MB and 29.4 MB/s
// (bench/README.md, figures of 2026-12-13).
//
// Lines: a line is the text between two line breaks, counted for trimming as
// TerminalLines counts them. The view wraps a line at its width into rows of
// the fixed-pitch font (see TerminalRows), so hex byte text wraps only between
// bytes and a line is never broken where the data did not break it.
//
// The content changes at once with every append, trim and packet end; the view
// follows at most once per frame, and then repaints only the rows that
// changed: rows that scroll in are moved as pixels, and nothing is painted
// when nothing visible changed (a hidden terminal, a packet end that adds an
// empty row below the end).
//
// The view is editable, so the user can mark places before saving or copying;
// there is no undo because the terminal changes far too often for an undo
// history. The program's own changes move the caret to the end; the user's
// typing leaves it where the user types.
//
// Pause: scrolling up, selecting or the pause key (Scroll Lock or Pause)
// stops the view from following the end, so that a stream can be read while
// it comes; the content goes on changing, and a mark at the view's bottom
// counts the lines that came meanwhile. Scrolling to the end, a click on the
// mark or the key again follows the end again.
//
// Find: Ctrl+F opens a bar under the text; F3 and Shift+F3 select the next and
// the previous hit and pause the view on it, and every hit shown is marked.
//
// Trace: each line keeps the time its first byte was read and whose bytes it
// holds (see LineOrigin). A gutter left of the text, off by default, shows the
// stamps and a direction mark; the text itself, its selection and its copy do
// not hold them unless asked to. Lines of what the port sent come in their
// own colour, after the received line in progress, never inside it; with the
// other port's bytes shown too, a change of direction starts a new line.
class TerminalView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kCharsPerLine = TerminalLines::kCharsPerLine;
    // More lines than this before an append: the oldest kTrimLines go first.
    // These are the figures of the default history; see setHistoryLines.
    static constexpr int kTrimAbove = 550;
    static constexpr int kTrimLines = 100;
    // One very large append could still grow the terminal past any size, so
    // after an append that leaves more lines than this only the newest
    // kTrimAbove are kept.
    static constexpr int kHardLineLimit = 2000;
    // How long the view may lag behind the terminal's content: one display
    // frame after a quiet spell, and while data keeps coming, at most
    // kStreamFrameMs after the last frame. A stream is then shown at about 30
    // frames a second, so that a trickle does not cost a scroll and a paint
    // for every display frame, and no byte waits longer than two frames.
    static constexpr int kFrameMs = 16;
    static constexpr int kStreamFrameMs = 30;
    // How long new content waits for its frame, `sinceFrame` after the last
    // frame (an invalid timer: no frame yet).
    static int frameDelayMs(const QElapsedTimer& sinceFrame);
    // The caret blinks this many times after the user's last action, then stays.
    static constexpr int kBlinksWhileIdle = 10;
    // Space between the frame and the text.
    static constexpr int kMargin = 4;

    explicit TerminalView(QWidget* parent = nullptr);

    // Appends received text at the end (line ends and control characters as
    // TerminalText shows them); the caret ends at the very end, in view.
    void PostTerminal(const QString& text);
    // The same with the bytes' origin: a line of another direction in progress
    // ends first.
    void PostTerminal(const QString& text, const LineOrigin& origin);
    // A line the port sent, as shown (no line break at its end). It goes at
    // once when no received line is in progress, else when that line ends;
    // more than kMostWaitingSent waiting lines end the received line.
    void postSentLine(const QString& shown, qint64 stampUs);
    static constexpr int kMostWaitingSent = 64;
    // Ends the line in progress when it holds bytes of `direction`.
    void endRunOf(LineDirection direction);
    // The packet end in the HEX view: the next packet starts on a new line.
    void appendLineBreakAtPacketEnd();
    // The last line, the packet just ended, gets a red mark in the margin and
    // the tool tip. Called before its line break.
    void markLastLine(const QString& toolTip);
    // The tool tip of the line marked at the position, or an empty text.
    QString lineMarkAt(QPoint viewportPosition) const;

    // The lines kept, kTrimAbove by default: more than that before an append,
    // and the oldest tenth of them, at least kTrimLines, go. A long history is
    // trimmed in large steps, as each trim costs a move of all that stays.
    void setHistoryLines(int lines);
    int historyLines() const { return historyLines_; }
    int trimLines() const;
    int hardLineLimit() const;

    // Pausing when the user scrolls up or selects; on when made.
    void setPauseOnScroll(bool on);
    bool pauseOnScroll() const { return pauseOnScroll_; }
    bool isPaused() const { return paused_; }
    void pause();
    // Follows the end again, shown at once.
    void resume();
    // Lines, as counted for trimming, that came since the pause.
    int linesWhilePaused() const { return linesWhilePaused_; }
    // The mark shown while paused; null until the first pause.
    PauseMark* pauseMark() const { return mark_; }
    // The first row shown, and its text.
    int firstShownRow() const { return top_; }
    QString firstShownRowText() const;

    // Whether the find bar looks for bytes (the HEX view) or text; asked each
    // time the pattern is read.
    void setFindsBytes(std::function<bool()> findsBytes) { findsBytes_ = std::move(findsBytes); }
    void openFind();
    void closeFind();
    // Null until the bar is first opened.
    TerminalFindBar* findBar() const { return findBar_; }
    bool findShown() const;
    // Selects the next (or previous) hit of the bar's pattern, round the end,
    // and pauses on it; false when there is none.
    bool findNext(bool backwards = false);
    // The hits marked in the rows shown.
    std::vector<TextFinder::Hit> shownHits() const;

    // What the gutter shows: the stamps' form, and whether lines carry a
    // direction mark (the received lines one of their own on a monitored line).
    struct Gutter {
        TerminalOptions::Stamps stamps = TerminalOptions::Stamps::None;
        bool marks = false;
        bool monitor = false;
        bool operator==(const Gutter&) const = default;
    };
    void setGutter(const Gutter& gutter);
    const Gutter& gutter() const { return gutter_; }
    // The gutter's width in pixels; 0 while it shows nothing.
    int gutterWidth() const { return gutterWidth_; }
    // Copy, text() and selectedText() give each line with its gutter text.
    void setCopyWithStamps(bool on) { copyWithStamps_ = on; }
    // The gutter text of a line, "" for an empty line or an empty gutter.
    QString gutterText(int line) const;
    const TerminalLines& lines() const { return lines_; }
    static QColor colorOf(LineDirection direction);
    static inline const QString SentMark = QStringLiteral("»");
    static inline const QString Port1Mark = QStringLiteral("→");
    static inline const QString Port2Mark = QStringLiteral("←");

    // The terminal's content: the received characters with "\n" line breaks.
    QString text() const;
    void setText(const QString& text);
    void clear();

    void setFontPointSize(int points);
    // Lines as counted for trimming.
    int lineCount() const;

    // Brings the view up to date with the terminal's content now.
    void showPending();
    bool hasPending() const;
    // True while a frame is due: frameShown() is sure to follow.
    bool frameScheduled() const { return frame_.isActive(); }

    // What the view shows: the content with its control pictures, and the
    // rows it is wrapped into.
    QString shownText() const;
    QStringList shownRows() const;
    // The caret and the selection's other end, as positions in shownText().
    qsizetype caretPosition() const;
    void setCaretPosition(qsizetype position, bool keepSelection = false);
    // The selected characters as received, line breaks "\n".
    QString selectedText() const;
    // The caret in viewport coordinates.
    QRect caretRect() const;
    void selectAll();
    void copy();
    void cut();
    void paste();

Q_SIGNALS:
    // A due frame has been shown (or found nothing to show).
    void frameShown();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    bool viewportEvent(QEvent* event) override;

private:
    void paintLineMark(QPainter& painter, int row);
    void append(const QString& shown, const LineOrigin& origin = {});
    void followEnd();
    void trimBeforeAppend();
    bool openLineEmpty() const { return lines_.lineLength(lines_.lines() - 1) == 0; }
    void showWaitingSent();
    QString textBetween(qsizetype from, qsizetype to) const;
    int textLeft() const { return kMargin + gutterWidth_; }
    qreal textWidth() const;
    void paintGutter(QPainter& painter, int row);
    void updateGutterWidth();
    QString timeOfDay(qint64 stampUs) const;
    void updatePauseMark();
    void placeBars();
    bool pauseKey(const QKeyEvent* event) const;
    void findPatternChanged();
    void trim(int lines);
    void scheduleShow();
    void frameTick();
    void showPendingNow();
    void followCut();
    void refreshForRead() const;
    void applyFont();
    void updateScrollRange();
    void scrollToCaret();
    void scrollBarTo(int value);

    // The user's edits: the selection gives way to `shown`.
    void replaceSelection(const QString& shown);
    bool moveByKey(QKeyEvent* event);
    void moveCaret(qsizetype position, bool keepSelection);
    void selectWordAt(qsizetype position);
    void startBlinking();

    int fullRows() const;
    int rowTop(int row) const;
    int rowAtY(int y) const;
    QRect rowRect(int row) const;
    void updateRows(int first, int last);
    void updateSelectionRows(qsizetype from, qsizetype to);
    void paintRow(QPainter& painter, int row, const std::vector<TextFinder::Hit>& hits);
    qsizetype positionAt(const QPoint& point) const;
    bool caretShown() const;

    // A CR at a piece's end, for each direction the terminal shows.
    std::array<bool, 3> pendingCr_{};
    std::deque<std::pair<QString, LineOrigin>> waitingSent_;
    Gutter gutter_;
    int gutterWidth_ = 0;
    // The local time's offset from UTC for the hour of the last stamp shown:
    // looking it up for every row painted would cost more than the row.
    mutable qint64 offsetHour_ = -1;
    mutable qint64 offsetMs_ = 0;
    bool copyWithStamps_ = false;
    TerminalLines lines_;
    // Marked lines by their lasting start; few, since only bad packets get
    // one, and dropped with their lines.
    std::map<qsizetype, QString> lineMarks_;
    TerminalRows rows_;
    RowGlyphs glyphs_;

    // The lines whose rows must be laid out again.
    int layoutFrom_ = INT_MAX;
    bool layoutAll_ = true;
    // Cut from the text's front since its rows were laid out: characters, and
    // whole lines among them.
    qsizetype cutChars_ = 0;
    int cutLines_ = 0;
    bool caretToEnd_ = false;
    bool keepBlanks_ = true;
    bool scrollsToCaret_ = false;
    QTimer frame_;
    QElapsedTimer sinceFrame_;

    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    int top_ = 0; // the first row shown
    bool ignoreScroll_ = false;
    int rowHeight_ = 1;
    qreal ascent_ = 0;
    qreal textHeight_ = 1;
    bool caretOn_ = true;
    int blinks_ = 0;
    bool selecting_ = false;
    QBasicTimer blink_;

    int historyLines_ = kTrimAbove;
    bool pauseOnScroll_ = true;
    bool paused_ = false;
    int linesWhilePaused_ = 0;
    // Scrolls the program makes itself, which neither pause nor resume.
    bool programScroll_ = false;
    PauseMark* mark_ = nullptr;

    TerminalFindBar* findBar_ = nullptr;
    TextFinder finder_;
    std::function<bool()> findsBytes_ = [] { return false; };
};
