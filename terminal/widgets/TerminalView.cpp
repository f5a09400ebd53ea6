#include "terminal/widgets/TerminalView.h"

#include "terminal/TerminalText.h"
#include "terminal/widgets/ScrollBarStyle.h"
#include "terminal/widgets/TerminalScrollBar.h"

#include <QApplication>
#include <QClipboard>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

TerminalView::TerminalView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont terminalFont(QStringLiteral("Courier New"), 10);
    terminalFont.setStyleHint(QFont::TypeWriter);
    setFont(terminalFont);
    applyFont();
    setVerticalScrollBar(new TerminalScrollBar(Qt::Vertical));
    verticalScrollBar()->setStyle(ScrollBarStyle::instance());
    horizontalScrollBar()->setStyle(ScrollBarStyle::instance());
    verticalScrollBar()->setSingleStep(1);
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &TerminalView::frameTick);
}

void TerminalView::PostTerminal(const QString& text) {
    PostTerminal(text, LineOrigin{LineOrigin::nowUs(), LineDirection::Received});
}

void TerminalView::PostTerminal(const QString& text, const LineOrigin& origin) {
    QString shown = TerminalText::toShown(text, pendingCr_[std::size_t(origin.direction)]);
    trimBeforeAppend();
    if (!shown.isEmpty() && !openLineEmpty() &&
        lines_.origin(lines_.lines() - 1).direction != origin.direction)
        shown.prepend(u'\n');
    // Sent lines wait for the first line end.
    const qsizetype lineEnd = waitingSent_.empty() ? -1 : shown.indexOf(u'\n');
    if (lineEnd < 0) {
        append(shown, origin);
    } else {
        append(shown.left(lineEnd + 1), origin);
        showWaitingSent();
        append(shown.mid(lineEnd + 1), origin);
    }
    followEnd();
    scheduleShow();
}

void TerminalView::postSentLine(const QString& shown, qint64 stampUs) {
    trimBeforeAppend();
    waitingSent_.emplace_back(shown, LineOrigin{stampUs, LineDirection::Sent});
    if (openLineEmpty()) {
        showWaitingSent();
    } else if (int(waitingSent_.size()) > kMostWaitingSent) {
        append(QStringLiteral("\n"));
        showWaitingSent();
    }
    followEnd();
    scheduleShow();
}

void TerminalView::showWaitingSent() {
    while (!waitingSent_.empty()) {
        const auto [shown, origin] = std::move(waitingSent_.front());
        waitingSent_.pop_front();
        append(shown + u'\n', origin);
    }
}

void TerminalView::endRunOf(LineDirection direction) {
    if (openLineEmpty() || lines_.origin(lines_.lines() - 1).direction != direction)
        return;
    pendingCr_[std::size_t(direction)] = false;
    append(QStringLiteral("\n"));
    showWaitingSent();
    followEnd();
    scheduleShow();
}

// Trimmed before the append, trimLines() at a time, until no more than the
// history is left: a terminal of exactly that many lines keeps them all.
void TerminalView::trimBeforeAppend() {
    if (lines_.countedLines() > historyLines_) {
        const int step = trimLines();
        const int rounds = (lines_.countedLines() - historyLines_ + step - 1) / step;
        trim(rounds * step);
    }
}

// A paused view keeps its caret and selection where the user left them.
void TerminalView::followEnd() {
    if (!paused_) {
        caretToEnd_ = true;
        keepBlanks_ = true;
        scrollsToCaret_ = true;
    }
}

void TerminalView::appendLineBreakAtPacketEnd() {
    // On a monitored line the other direction's run already ended this line.
    if (!openLineEmpty() && lines_.origin(lines_.lines() - 1).direction != LineDirection::Received)
        return;
    pendingCr_[std::size_t(LineDirection::Received)] = false;
    append(QStringLiteral("\n"));
    showWaitingSent();
    if (!paused_) {
        caretToEnd_ = true;
        keepBlanks_ = false;
    }
    scheduleShow();
}

void TerminalView::markLastLine(const QString& toolTip) {
    const int last = lines_.lines() - 1;
    // Marks of lines trimmed away go with them.
    lineMarks_.erase(lineMarks_.begin(), lineMarks_.lower_bound(lines_.lastingLineStart(0)));
    lineMarks_[lines_.lastingLineStart(last)] = toolTip;
    const int firstRow = rows_.rowOf(lines_.lineStart(last));
    if (firstRow >= 0)
        updateRows(firstRow, rows_.count() - 1);
}

void TerminalView::append(const QString& shown, const LineOrigin& origin) {
    if (shown.isEmpty())
        return;
    layoutFrom_ = std::min(layoutFrom_, lines_.lines() - 1);
    const int countedBefore = lines_.countedLines();
    lines_.append(shown, origin);
    // Lines as the trim counts them, so that a stream without line breaks
    // counts too.
    if (paused_)
        linesWhilePaused_ += lines_.countedLines() - countedBefore;
    if (lines_.countedLines() > hardLineLimit())
        trim(lines_.countedLines() - historyLines_);
}

// The rows of the lines that go are dropped at the next frame; the rows left
// keep their wrapping, so a view that follows the end shows the same picture.
void TerminalView::trim(int lines) {
    const int linesBefore = lines_.lines();
    const qsizetype cut = lines_.trim(lines);
    const int wholeLines = linesBefore - lines_.lines();
    caret_ = std::max<qsizetype>(caret_ - cut, 0);
    anchor_ = std::max<qsizetype>(anchor_ - cut, 0);
    cutChars_ += cut;
    cutLines_ += wholeLines;
    if (layoutFrom_ != INT_MAX)
        layoutFrom_ = std::max(0, layoutFrom_ - wholeLines);
}

QString TerminalView::text() const {
    return textBetween(0, lines_.size());
}

// The characters as received; with copy with stamps, each line that starts
// in the range starts with its gutter text.
QString TerminalView::textBetween(qsizetype from, qsizetype to) const {
    const QStringView all(lines_.text());
    if (!copyWithStamps_ || gutterWidth_ == 0)
        return TerminalText::fromShown(all.mid(from, to - from));
    QString out;
    int line = lines_.lineAt(from);
    for (qsizetype at = from; at < to && line < lines_.lines(); ++line) {
        const qsizetype start = lines_.lineStart(line);
        const qsizetype end = start + lines_.lineLength(line);
        if (at == start)
            out += gutterText(line);
        const qsizetype stop = std::min(to, end);
        out += TerminalText::fromShown(all.mid(at, stop - at));
        if (stop < to)
            out += u'\n';
        at = end + 1;
    }
    return out;
}

void TerminalView::setText(const QString& text) {
    pendingCr_ = {};
    waitingSent_.clear();
    lineMarks_.clear();
    // Nothing that was paused on is left.
    paused_ = false;
    linesWhilePaused_ = 0;
    updatePauseMark();
    lines_.reset(TerminalText::toShown(text, pendingCr_[0]));
    if (lines_.countedLines() > hardLineLimit())
        lines_.trim(lines_.countedLines() - historyLines_);
    layoutAll_ = true;
    caretToEnd_ = true;
    keepBlanks_ = false;
    scrollsToCaret_ = false;
    showPending();
    keepBlanks_ = true;
}

void TerminalView::clear() {
    setText(QString());
}

void TerminalView::setFontPointSize(int points) {
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

int TerminalView::lineCount() const {
    return lines_.countedLines();
}

bool TerminalView::hasPending() const {
    return layoutAll_ || layoutFrom_ != INT_MAX || caretToEnd_ || cutChars_ > 0;
}

void TerminalView::scheduleShow() {
    if (frame_.isActive())
        return;
    frame_.start(frameDelayMs(sinceFrame_));
}

int TerminalView::frameDelayMs(const QElapsedTimer& sinceFrame) {
    const qint64 since = sinceFrame.isValid() ? sinceFrame.elapsed() : kStreamFrameMs;
    return int(std::max<qint64>(kFrameMs, kStreamFrameMs - since));
}

// Nobody sees a hidden terminal: its rows are laid out when it is shown or read.
void TerminalView::frameTick() {
    if (isVisible()) {
        sinceFrame_.start();
        showPendingNow();
    }
    Q_EMIT frameShown();
}

void TerminalView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (hasPending())
        showPending();
}

void TerminalView::showPending() {
    const bool wasDue = frame_.isActive();
    frame_.stop();
    showPendingNow();
    if (wasDue)
        Q_EMIT frameShown();
}

void TerminalView::refreshForRead() const {
    if (hasPending())
        const_cast<TerminalView*>(this)->showPending();
}

void TerminalView::showPendingNow() {
    if (!hasPending())
        return;
    const QScopedValueRollback programScroll(programScroll_, true);
    // A frame's range and value changes are one change of the bar's look.
    const TerminalScrollBar::Batch barChanges(verticalScrollBar());
    const bool followed = !paused_ && top_ >= verticalScrollBar()->maximum();
    followCut();
    const bool all = layoutAll_;
    const qsizetype oldCaret = caret_;
    const qsizetype oldAnchor = anchor_;
    // Rows that may change: from the last row of the first line that grew.
    int firstDirty = 0;
    std::vector<TerminalRows::Row> before;
    if (all) {
        rows_.layoutAll(lines_);
    } else if (layoutFrom_ != INT_MAX) {
        firstDirty = rows_.rowOf(lines_.lineStart(std::min(layoutFrom_, lines_.lines() - 1)));
        const int lineRowsEnd = rows_.count();
        for (int r = firstDirty; r < lineRowsEnd; ++r)
            before.push_back(rows_.at(r));
        rows_.layoutFrom(lines_, layoutFrom_);
    }
    layoutAll_ = false;
    layoutFrom_ = INT_MAX;
    if (caretToEnd_) {
        qsizetype position = lines_.size();
        if (!keepBlanks_) {
            while (position > 0 && lines_.text()[position - 1] == u' ')
                --position;
        }
        caret_ = anchor_ = position;
        caretToEnd_ = false;
    }
    keepBlanks_ = true;

    if (all) {
        // Everything moved: shown anew, at the end if the view followed it.
        ignoreScroll_ = true;
        updateScrollRange();
        if (followed)
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        top_ = verticalScrollBar()->value();
        ignoreScroll_ = false;
        viewport()->update();
    } else {
        updateScrollRange();
    }
    if (scrollsToCaret_)
        scrollToCaret();
    scrollsToCaret_ = false;
    updatePauseMark();
    if (all)
        return;

    // Rows laid out anew that differ from before; new empty rows show nothing.
    int first = INT_MAX;
    int last = -1;
    for (int r = firstDirty; r < rows_.count(); ++r) {
        const TerminalRows::Row& row = rows_.at(r);
        const std::size_t i = std::size_t(r - firstDirty);
        const bool same =
            i < before.size() && before[i].start == row.start && before[i].length == row.length;
        if (!same && (row.length > 0 || i < before.size())) {
            first = std::min(first, r);
            last = r;
        }
    }
    if (last >= 0)
        updateRows(first, last);
    if (oldCaret != caret_ || oldAnchor != anchor_) {
        if (oldCaret != oldAnchor)
            updateSelectionRows(std::min(oldCaret, oldAnchor), std::max(oldCaret, oldAnchor));
        if (caretShown()) {
            const int oldRow = rows_.rowOf(std::min(oldCaret, lines_.size()));
            updateRows(oldRow, oldRow);
            const int row = rows_.rowOf(caret_);
            updateRows(row, row);
        }
    }
}

// The rows of the text cut from the front go. The view keeps showing the rows
// it showed, and is painted anew only when some of them went or were wrapped
// again.
void TerminalView::followCut() {
    const qsizetype chars = cutChars_;
    const int lines = cutLines_;
    cutChars_ = 0;
    cutLines_ = 0;
    if (chars == 0 || layoutAll_)
        return;
    const int fewer = rows_.dropFront(lines_, chars, lines);
    if (fewer < 0) {
        layoutAll_ = true;
        return;
    }
    const int firstUnchanged = fewer + rows_.rowOf(lines_.lineStart(1));
    const bool sameRowsShown = top_ >= firstUnchanged;
    // Taken before the range shrinks, which moves the bar's value on its own.
    const int newTop = std::max(0, top_ - fewer);
    ignoreScroll_ = true;
    updateScrollRange();
    verticalScrollBar()->setValue(newTop);
    top_ = verticalScrollBar()->value();
    ignoreScroll_ = false;
    if (!sameRowsShown)
        viewport()->update();
}

QString TerminalView::shownText() const {
    return lines_.text();
}

QStringList TerminalView::shownRows() const {
    refreshForRead();
    QStringList shown;
    for (int r = 0; r < rows_.count(); ++r)
        shown << lines_.text().mid(rows_.at(r).start, rows_.at(r).length);
    return shown;
}

qsizetype TerminalView::caretPosition() const {
    refreshForRead();
    return caret_;
}

void TerminalView::setCaretPosition(qsizetype position, bool keepSelection) {
    showPending();
    moveCaret(std::clamp(position, qsizetype(0), lines_.size()), keepSelection);
}

QString TerminalView::selectedText() const {
    refreshForRead();
    return textBetween(std::min(caret_, anchor_), std::max(caret_, anchor_));
}

QRect TerminalView::caretRect() const {
    refreshForRead();
    const int index = rows_.rowOf(caret_);
    const TerminalRows::Row& row = rows_.at(index);
    const QStringView text = QStringView(lines_.text()).mid(row.start, row.length);
    const int x = qRound(textLeft() + rows_.xOf(text, int(caret_ - row.start)));
    return QRect(x, rowTop(index), 1, rowHeight_);
}

void TerminalView::selectAll() {
    showPending();
    anchor_ = 0;
    moveCaret(lines_.size(), true);
}

void TerminalView::copy() {
    if (caret_ != anchor_)
        QGuiApplication::clipboard()->setText(selectedText());
}

// The caret moves; what it leaves and where it goes is painted again.
void TerminalView::moveCaret(qsizetype position, bool keepSelection) {
    const qsizetype oldFrom = std::min(caret_, anchor_);
    const qsizetype oldTo = std::max(caret_, anchor_);
    const int oldRow = rows_.rowOf(caret_);
    caret_ = position;
    if (!keepSelection)
        anchor_ = position;
    if (caret_ != anchor_ && pauseOnScroll_)
        pause();
    updateSelectionRows(oldFrom, oldTo);
    updateSelectionRows(std::min(caret_, anchor_), std::max(caret_, anchor_));
    updateRows(oldRow, oldRow);
    const int row = rows_.rowOf(caret_);
    updateRows(row, row);
    startBlinking();
    // A selection brought into view at the end is still being read.
    const QScopedValueRollback keepPaused(selecting_, selecting_ || caret_ != anchor_);
    scrollToCaret();
}

void TerminalView::startBlinking() {
    caretOn_ = true;
    blinks_ = 0;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void TerminalView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    startBlinking();
    const int row = rows_.rowOf(caret_);
    updateRows(row, row);
}

void TerminalView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    const int row = rows_.rowOf(caret_);
    updateRows(row, row);
}

void TerminalView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    caretOn_ = !caretOn_;
    // A caret left alone stops blinking, shown, so an idle terminal paints nothing.
    if (caretOn_ && ++blinks_ >= kBlinksWhileIdle)
        blink_.stop();
    const QRect caret = caretRect();
    if (viewport()->rect().intersects(caret))
        viewport()->update(caret);
}
