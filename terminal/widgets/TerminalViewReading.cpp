/*
 * Keeps the history size and its cut-back limits, pauses and resumes the view's following of new
 * text with a clickable PauseMark that counts lines while paused, and drives the find bar. The
 * pause, the find and the scroll handling share paused_, caret_, anchor_ and the flags caretToEnd_
 * and scrollsToCaret_. A find hit pauses the view before it moves the caret to the hit, so that
 * new text does not pull the view away from it.
 */
#include "terminal/widgets/PauseMark.h"
#include "terminal/widgets/TerminalFindBar.h"
#include "terminal/widgets/TerminalView.h"

#include "terminal/TerminalOptions.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

// Reading a terminal while it runs: the history kept, the pause and the find
// bar.

void TerminalView::setHistoryLines(int lines) {
    // A request below the default history is raised to the default, and one above the maximum is
    // cut to it.
    historyLines_ =
        std::clamp(lines, TerminalOptions::kDefaultHistory, TerminalOptions::kMaxHistory);
}

int TerminalView::trimLines() const {
    // At least kTrimLines go at a cut; a larger history cuts a tenth of itself, e.g. 100000 lines
    // cut 10000 once that exceeds kTrimLines.
    return std::max(kTrimLines, historyLines_ / 10);
}

// A single append may leave this many lines before the history is cut back
// to its size: kHardLineLimit with the default history.
int TerminalView::hardLineLimit() const {
    return historyLines_ + std::max(kHardLineLimit - kTrimAbove, trimLines());
}

void TerminalView::setPauseOnScroll(bool on) {
    pauseOnScroll_ = on;
    // Turning the option off also ends a pause that is already on, whatever started it.
    if (!on && paused_)
        resume();
}

bool TerminalView::pauseKey(const QKeyEvent* event) const {
    // Only a bare or Shift-held Scroll Lock or Pause counts; with Ctrl or Alt the key is left to
    // other handlers.
    return (event->key() == Qt::Key_ScrollLock || event->key() == Qt::Key_Pause) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void TerminalView::pause() {
    // A second pause keeps the count and the mark it already has.
    if (paused_)
        return;
    paused_ = true;
    linesWhilePaused_ = 0;
    // A change already made but not yet shown is what the user paused on.
    caretToEnd_ = false;
    scrollsToCaret_ = false;
    // The mark is made on the first pause and kept hidden between pauses; clicking it resumes.
    if (!mark_) {
        mark_ = new PauseMark(this);
        connect(mark_, &PauseMark::clicked, this, &TerminalView::resume);
    }
    updatePauseMark();
}

void TerminalView::resume() {
    if (!paused_)
        return;
    paused_ = false;
    linesWhilePaused_ = 0;
    updatePauseMark();
    // As the next change would leave it: the caret at the end, in view.
    caretToEnd_ = true;
    scrollsToCaret_ = true;
    showPending();
    // With programScroll_ set, scrollContentsBy does not take the jump to the end for a user's
    // scroll; the rollback clears it on return.
    const QScopedValueRollback programScroll(programScroll_, true);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TerminalView::updatePauseMark() {
    if (!mark_)
        return;
    mark_->setLines(linesWhilePaused_);
    // The mark is shown or hidden only when that changes.
    if (mark_->isVisible() != paused_)
        mark_->setVisible(paused_);
    placeBars();
}

// The find bar under the text, the mark at the bottom right of the text.
void TerminalView::placeBars() {
    // The find bar goes just below the viewport, into the bottom margin that openFind sets; the
    // mark goes inside the viewport's bottom-right corner.
    const QRect text = viewport()->geometry();
    if (findBar_ && findBar_->isVisible())
        findBar_->setGeometry(text.left(), text.bottom() + 1, text.width(),
                              findBar_->sizeHint().height());
    if (mark_ && mark_->isVisible()) {
        const QSize size = mark_->sizeHint();
        mark_->setGeometry(text.right() + 1 - size.width(), text.bottom() + 1 - size.height(),
                           size.width(), size.height());
        // Raised so that the viewport does not cover it.
        mark_->raise();
    }
}

QString TerminalView::firstShownRowText() const {
    refreshForRead();
    // An empty view, or a top row past the rows, gives an empty string.
    if (top_ >= rows_.count())
        return QString();
    const TerminalRows::Row& row = rows_.at(top_);
    return lines_.text().mid(row.start, row.length);
}

void TerminalView::openFind() {
    // The bar and its connections are made only once, on the first opening.
    if (!findBar_) {
        findBar_ = new TerminalFindBar(this);
        connect(findBar_, &TerminalFindBar::patternEdited, this, &TerminalView::findPatternChanged);
        connect(findBar_, &TerminalFindBar::findRequested, this,
                [this](bool backwards) { findNext(backwards); });
        connect(findBar_, &TerminalFindBar::closeRequested, this, &TerminalView::closeFind);
    }
    if (!findBar_->isVisible()) {
        findBar_->show();
        // The bottom margin equal to the bar's height makes room for it below the text.
        setViewportMargins(0, 0, 0, findBar_->sizeHint().height());
        placeBars();
        finder_.setPattern(findBar_->pattern(), findsBytes_());
        viewport()->update();
    }
    // Focus and select-all happen even when the bar is already open, so that typing replaces the
    // pattern.
    findBar_->field()->setFocus();
    findBar_->field()->selectAll();
}

void TerminalView::closeFind() {
    if (!findShown())
        return;
    findBar_->hide();
    setViewportMargins(0, 0, 0, 0);
    placeBars();
    viewport()->update();
    setFocus();
}

bool TerminalView::findShown() const {
    return findBar_ && findBar_->isVisible();
}

// Typing in the field looks again from where the hit shown starts, so that a
// longer pattern stays on it while it still matches.
void TerminalView::findPatternChanged() {
    finder_.setPattern(findBar_->pattern(), findsBytes_());
    viewport()->update();
    // A blank pattern searches nothing and shows no "not found".
    if (findBar_->pattern().trimmed().isEmpty()) {
        findBar_->setFound(true);
        return;
    }
    // The selection collapses to its start, so findNext searches from that very position: with
    // "ab" found at 10..12, typing "abc" searches from 10 and finds 10 again if "abc" is there.
    const qsizetype from = std::min(caret_, anchor_);
    anchor_ = caret_ = from;
    findNext(false);
}

bool TerminalView::findNext(bool backwards) {
    if (!findShown())
        openFind();
    showPending();
    finder_.setPattern(findBar_->pattern(), findsBytes_());
    if (!finder_.isValid()) {
        if (!findBar_->pattern().trimmed().isEmpty())
            findBar_->setBadPattern();
        return false;
    }
    const QStringView text = lines_.text();
    const qsizetype from = std::min(caret_, anchor_);
    // With a selection, a forward search starts one past its start, so that the hit shown is not
    // found again; a backward search starts at the selection's start.
    TextFinder::Hit hit = backwards ? finder_.previous(text, from)
                                    : finder_.next(text, from + (caret_ != anchor_ ? 1 : 0));
    if (hit.first < 0)
        hit = backwards ? finder_.previous(text, text.size()) : finder_.next(text, 0);
    findBar_->setFound(hit.first >= 0);
    viewport()->update();
    if (hit.first < 0)
        return false;
    // The view is paused before the caret moves, so that it stays on the hit; anchor_ at the hit's
    // start and the caret at its end select it.
    pause();
    anchor_ = hit.first;
    moveCaret(hit.second, true);
    return true;
}

std::vector<TextFinder::Hit> TerminalView::shownHits() const {
    refreshForRead();
    std::vector<TextFinder::Hit> hits;
    if (!findShown() || !finder_.isValid() || rows_.count() == 0)
        return hits;
    // Clamped so that the top margin or rows past the end still give valid rows.
    const int first = std::clamp(rowAtY(0), 0, rows_.count() - 1);
    const int last = std::clamp(rowAtY(viewport()->height() - 1), 0, rows_.count() - 1);
    const qsizetype from = rows_.at(first).start;
    const qsizetype to = rows_.at(last).start + rows_.at(last).length + 1;
    for (const TextFinder::Hit& hit :
         finder_.hitsIn(lines_.text(), std::max<qsizetype>(0, from - TextFinder::kReachBack), to)) {
        // Hits that end at or before the first shown row's start are dropped.
        if (hit.second > from)
            hits.push_back(hit);
    }
    return hits;
}
