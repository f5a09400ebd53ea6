#include "terminal/widgets/TerminalView.h"

#include "terminal/TerminalText.h"
#include "terminal/widgets/ScrollBarStyle.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The view lays out a whole paragraph again whenever text is added to it, so a
// long line is shown as paragraphs of at most this many characters, counted
// from the line's start; a multiple of three, so that hex byte text is split
// only between bytes. Such a split is marked on the paragraph that follows it
// and is not part of the terminal's text.
constexpr int kMaxParagraphChars = 1023;
constexpr int kContinuesPrevious = 1;

} // namespace

TerminalView::TerminalView(QWidget* parent) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont terminalFont(QStringLiteral("Courier New"), 10);
    terminalFont.setStyleHint(QFont::TypeWriter);
    setFont(terminalFont);
    verticalScrollBar()->setStyle(ScrollBarStyle::instance());
    horizontalScrollBar()->setStyle(ScrollBarStyle::instance());
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, &TerminalView::frameTick);
    connect(QPlainTextEdit::document(), &QTextDocument::contentsChange, this,
            &TerminalView::onContentsChange);
}

void TerminalView::PostTerminal(const QString& text) {
    const QString shown = TerminalText::toShown(text, pendingCr_);
    // Trimmed before the append, a hundred lines at a time, until no more than
    // kTrimAbove are left: a terminal of exactly kTrimAbove lines keeps them all.
    if (lines_.countedLines() > kTrimAbove) {
        const int rounds = (lines_.countedLines() - kTrimAbove + kTrimLines - 1) / kTrimLines;
        trim(rounds * kTrimLines);
    }
    append(shown);
    pendingKeepsBlanks_ = true;
    pendingScrolls_ = true;
    scheduleShow();
}

void TerminalView::appendLineBreakAtPacketEnd() {
    pendingCr_ = false;
    append(QStringLiteral("\n"));
    pendingKeepsBlanks_ = false;
    scheduleShow();
}

// Received text is laid out again once a frame while it streams in; glyphs
// looked up one by one instead of shaped cost a fraction. Scripts that need
// shaping (Arabic, Indic) are still shaped.
void TerminalView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && !(font().styleStrategy() & QFont::PreferNoShaping)) {
        QFont unshaped = font();
        unshaped.setStyleStrategy(
            QFont::StyleStrategy(unshaped.styleStrategy() | QFont::PreferNoShaping));
        setFont(unshaped);
    }
    QPlainTextEdit::changeEvent(event);
}

QString TerminalView::text() const {
    return TerminalText::fromShown(lines_.text());
}

void TerminalView::setText(const QString& text) {
    pendingCr_ = false;
    frame_.stop();
    pending_.clear();
    rebuildPending_ = false;
    lines_.reset(TerminalText::toShown(text, pendingCr_));
    if (lines_.countedLines() > kHardLineLimit)
        lines_.trim(lines_.countedLines() - kTrimAbove);
    applying_ = true;
    QPlainTextEdit::setPlainText(QString());
    appendShown(lines_.text());
    moveCaretToEnd(false);
    applying_ = false;
    docChars_ = lines_.size();
    caretPending_ = pendingScrolls_ = false;
    pendingKeepsBlanks_ = true;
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

void TerminalView::showPending() {
    frame_.stop();
    showPendingNow();
}

// The shown document is the view's own; reading it through these brings it up
// to date, which changes the view but not what the terminal holds.
void TerminalView::refreshForRead() const {
    if (hasPending())
        const_cast<TerminalView*>(this)->showPending();
}

QTextDocument* TerminalView::document() const {
    refreshForRead();
    return QPlainTextEdit::document();
}

QString TerminalView::toPlainText() const {
    refreshForRead();
    return QPlainTextEdit::toPlainText();
}

QTextCursor TerminalView::textCursor() const {
    refreshForRead();
    return QPlainTextEdit::textCursor();
}

QRect TerminalView::cursorRect() const {
    refreshForRead();
    return QPlainTextEdit::cursorRect();
}

void TerminalView::selectAll() {
    showPending();
    QPlainTextEdit::selectAll();
}

void TerminalView::copy() {
    showPending();
    QPlainTextEdit::copy();
}

QMimeData* TerminalView::createMimeDataFromSelection() const {
    const QTextCursor cursor = QPlainTextEdit::textCursor();
    auto* mime = new QMimeData;
    mime->setText(
        TerminalText::fromShown(shownBetween(cursor.selectionStart(), cursor.selectionEnd())));
    return mime;
}

// The user's edits go to the shown document, so it must hold everything
// received when they reach it.
void TerminalView::keyPressEvent(QKeyEvent* event) {
    showPending();
    QPlainTextEdit::keyPressEvent(event);
}

void TerminalView::inputMethodEvent(QInputMethodEvent* event) {
    showPending();
    QPlainTextEdit::inputMethodEvent(event);
}

void TerminalView::contextMenuEvent(QContextMenuEvent* event) {
    showPending();
    QPlainTextEdit::contextMenuEvent(event);
}

void TerminalView::dropEvent(QDropEvent* event) {
    showPending();
    QPlainTextEdit::dropEvent(event);
}

void TerminalView::insertFromMimeData(const QMimeData* source) {
    showPending();
    QPlainTextEdit::insertFromMimeData(source);
}

void TerminalView::append(const QString& shown) {
    if (shown.isEmpty())
        return;
    lines_.append(shown);
    if (rebuildPending_) {
        // The whole content is shown anew at the next frame.
    } else if (!pending_.empty() && pending_.back().trimLines == 0) {
        pending_.back().shown += shown;
    } else {
        pending_.push_back(Change{0, 0, shown});
    }
    if (lines_.countedLines() > kHardLineLimit)
        trim(lines_.countedLines() - kTrimAbove);
}

void TerminalView::trim(int lines) {
    const qsizetype chars = lines_.trim(lines);
    docChars_ = std::max<qsizetype>(docChars_ - chars, 0);
    if (docChars_ == 0) {
        // Nothing shown so far survives: the document is made anew from the
        // content, so the changes need not be kept.
        pending_.clear();
        rebuildPending_ = true;
        return;
    }
    pending_.push_back(Change{lines, chars, {}});
}

void TerminalView::scheduleShow() {
    caretPending_ = true;
    if (!frame_.isActive())
        frame_.start();
}

// Nobody sees a hidden terminal's document: it is made anew from the content
// when the terminal is shown or read, instead of following every change.
void TerminalView::frameTick() {
    if (isVisible()) {
        showPendingNow();
        return;
    }
    if (!pending_.empty()) {
        pending_.clear();
        rebuildPending_ = true;
    }
}

void TerminalView::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    if (hasPending())
        showPending();
}

void TerminalView::showPendingNow() {
    if (!hasPending())
        return;
    applying_ = true;
    if (rebuildPending_) {
        // Everything shown before has been trimmed away: the content is laid
        // out once instead of appended and cut again.
        QPlainTextEdit::setPlainText(QString());
        appendShown(lines_.text());
    } else {
        for (const Change& change : pending_) {
            if (change.trimLines > 0)
                removeOldestChars(change.trimChars);
            else
                appendShown(change.shown);
        }
    }
    pending_.clear();
    rebuildPending_ = false;
    docChars_ = lines_.size();
    moveCaretToEnd(pendingKeepsBlanks_);
    if (pendingScrolls_)
        ensureCursorVisible();
    caretPending_ = pendingScrolls_ = false;
    pendingKeepsBlanks_ = true;
    applying_ = false;
}

// An edit by the user: the content is what the document now shows, with the
// changes not yet shown on top.
void TerminalView::onContentsChange(int, int removed, int added) {
    if (applying_ || rebuildPending_ || (removed == 0 && added == 0))
        return;
    const QTextDocument* doc = QPlainTextEdit::document();
    lines_.reset(shownBetween(0, doc->characterCount() - 1));
    docChars_ = lines_.size();
    for (Change& change : pending_) {
        if (change.trimLines > 0)
            change.trimChars = lines_.trim(change.trimLines);
        else
            lines_.append(change.shown);
    }
}

void TerminalView::appendShown(const QString& shown) {
    if (shown.isEmpty())
        return;
    QTextDocument* doc = QPlainTextEdit::document();
    int column = doc->lastBlock().length() - 1;
    QString pieces;
    pieces.reserve(shown.size() + shown.size() / kMaxParagraphChars + 1);
    std::vector<bool> splitOnly;
    for (const QChar ch : shown) {
        if (ch == QLatin1Char('\n')) {
            pieces += ch;
            splitOnly.push_back(false);
            column = 0;
            continue;
        }
        if (column == kMaxParagraphChars) {
            pieces += QLatin1Char('\n');
            splitOnly.push_back(true);
            column = 0;
        }
        pieces += ch;
        ++column;
    }

    const int firstNewBlock = doc->blockCount();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(pieces);
    QTextBlock block = doc->findBlockByNumber(firstNewBlock);
    for (const bool split : splitOnly) {
        block.setUserState(split ? kContinuesPrevious : -1);
        block = block.next();
    }
}

// The first `chars` characters of the content go; the splits between
// paragraphs of one line are not characters of the content.
void TerminalView::removeOldestChars(qsizetype chars) {
    QTextDocument* doc = QPlainTextEdit::document();
    int position = doc->characterCount() - 1;
    qsizetype remaining = chars;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin() && b.userState() != kContinuesPrevious) {
            if (remaining == 0) {
                position = b.position() - 1;
                break;
            }
            --remaining; // the line break before b
        }
        const int length = b.length() - 1;
        if (remaining < length || (remaining == length && !b.next().isValid())) {
            position = b.position() + int(remaining);
            break;
        }
        remaining -= length;
    }
    QTextCursor cursor(doc);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // What is left of a split line now starts a line of its own.
    doc->begin().setUserState(-1);
}

QString TerminalView::shownBetween(int from, int to) const {
    const QTextDocument* doc = QPlainTextEdit::document();
    const QTextBlock first = doc->findBlock(from);
    QString shown;
    for (QTextBlock b = first; b.isValid() && b.position() <= to; b = b.next()) {
        if (b != first && b.userState() != kContinuesPrevious)
            shown += QLatin1Char('\n');
        const int start = std::max(from, b.position()) - b.position();
        const int end = std::min(to, b.position() + b.length() - 1) - b.position();
        if (end > start)
            shown += b.text().mid(start, end - start);
    }
    return shown;
}

void TerminalView::moveCaretToEnd(bool keepTrailingBlanks) {
    const QTextDocument* doc = QPlainTextEdit::document();
    int position = doc->characterCount() - 1;
    if (!keepTrailingBlanks) {
        while (position > 0 && doc->characterAt(position - 1) == QLatin1Char(' '))
            --position;
    }
    QTextCursor cursor(QPlainTextEdit::document());
    cursor.setPosition(position);
    setTextCursor(cursor);
}
