/*
 * Keeps the terminal in a plain text document whose blocks are either real lines or pieces of at
 * most 1024 characters of a longer line, each piece marked through its user state. Appends go
 * through TerminalText::toShown, are split by appendShown and trimmed by removeOldestLines, which
 * counts lines with linesOf. Reads for text() and copying go through contentBetween, which rejoins
 * the pieces and undoes the pictures. pendingCr_ carries a CR across PostTerminal calls; setText
 * and the packet-end break reset it.
 */
#include "terminal/TerminalView.h"

#include "terminal/TerminalText.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

// The view lays out a whole paragraph again whenever text is added to it, so a
// stream without line breaks is split into paragraphs of at most this many
// characters; shorter paragraphs are cheaper still but would break the shown
// lines of ordinary long packets. Such a split is marked on the paragraph that
// follows it and is not part of the terminal's text.
constexpr int kMaxParagraphChars = 1024;
// Blocks that begin at a real line break get -1 instead.
constexpr int kContinuesPrevious = 1;

int linesOf(const QTextBlock& block) {
    const int chars = block.length() - 1;
    // length() counts the block's separator, so it is subtracted. 600 characters give (600 + 255)
    // / 256 = 3 lines; an empty block counts as 1.
    return chars == 0 ? 1 : (chars + TerminalView::kCharsPerLine - 1) / TerminalView::kCharsPerLine;
}

} // namespace

TerminalView::TerminalView(QWidget* parent) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont terminalFont(QStringLiteral("Courier New"), 10);
    terminalFont.setStyleHint(QFont::TypeWriter);
    setFont(terminalFont);
}

void TerminalView::PostTerminal(const QString& text) {
    const QString shown = TerminalText::toShown(text, pendingCr_);
    // Trimmed before the append, a hundred lines at a time, until no more than
    // kTrimAbove are left: a terminal of exactly kTrimAbove lines keeps them all.
    const int lines = lineCount();
    if (lines > kTrimAbove) {
        // With 720 lines: (170 + 99) / 100 = 2 rounds, so 200 lines go and 520 stay before the
        // append.
        const int rounds = (lines - kTrimAbove + kTrimLines - 1) / kTrimLines;
        removeOldestLines(rounds * kTrimLines);
    }
    appendShown(shown);
    moveCaretToEnd(true);
    ensureCursorVisible();
}

void TerminalView::appendLineBreakAtPacketEnd() {
    pendingCr_ = false;
    appendShown(QStringLiteral("\n"));
    // A packet end places the caret before any trailing blanks rather than after them.
    moveCaretToEnd(false);
}

QString TerminalView::text() const {
    // Stops before the document's final separator.
    return contentBetween(0, document()->characterCount() - 1);
}

void TerminalView::setText(const QString& text) {
    pendingCr_ = false;
    // Calls the base class so that the document empties before the new text goes in.
    QPlainTextEdit::setPlainText(QString());
    appendShown(TerminalText::toShown(text, pendingCr_));
    moveCaretToEnd(false);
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
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += linesOf(b);
    return lines;
}

QMimeData* TerminalView::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* mime = new QMimeData;
    // The clipboard gets the received characters with real breaks only, not the pictures or the
    // 1024-character splits.
    mime->setText(contentBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}

void TerminalView::appendShown(const QString& shown) {
    if (shown.isEmpty())
        return;
    QTextDocument* doc = document();
    // Counting starts from the partial last line, so a stream that continues it is still split
    // after 1024 characters in all.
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
        // A split is made only when a further character arrives, so a line of exactly 1024
        // characters followed by "\n" gets no extra break.
        if (column == kMaxParagraphChars) {
            pieces += QLatin1Char('\n');
            splitOnly.push_back(true);
            column = 0;
        }
        pieces += ch;
        ++column;
    }

    // insertText creates one new block per "\n" in pieces, numbered from here, and splitOnly holds
    // one entry per new block in the same order.
    const int firstNewBlock = doc->blockCount();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(pieces);
    QTextBlock block = doc->findBlockByNumber(firstNewBlock);
    for (const bool split : splitOnly) {
        block.setUserState(split ? kContinuesPrevious : -1);
        block = block.next();
    }

    const int lines = lineCount();
    if (lines > kHardLineLimit)
        removeOldestLines(lines - kTrimAbove);
}

void TerminalView::removeOldestLines(int lines) {
    QTextDocument* doc = document();
    // If `lines` covers the whole document, the whole document is removed.
    int position = doc->characterCount() - 1;
    int remaining = lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (remaining == 0) {
            position = b.position();
            break;
        }
        const int blockLines = linesOf(b);
        if (remaining < blockLines) {
            // A block only partly dropped loses whole kCharsPerLine stretches from its start: 2
            // lines of a 600-character block removes its first 512 characters.
            position = b.position() + remaining * kCharsPerLine;
            break;
        }
        remaining -= blockLines;
    }
    QTextCursor cursor(doc);
    // The new cursor's anchor is at 0, so everything before `position` is selected.
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QString TerminalView::contentBetween(int from, int to) const {
    const QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(from);
    QString shown;
    for (QTextBlock b = first; b.isValid() && b.position() <= to; b = b.next()) {
        // Every block after the first starts a new line unless it only continues a split.
        if (b != first && b.userState() != kContinuesPrevious)
            shown += QLatin1Char('\n');
        const int start = std::max(from, b.position()) - b.position();
        // Clamped so that the block separator is never taken as text.
        const int end = std::min(to, b.position() + b.length() - 1) - b.position();
        if (end > start)
            shown += b.text().mid(start, end - start);
    }
    return TerminalText::fromShown(shown);
}

void TerminalView::moveCaretToEnd(bool keepTrailingBlanks) {
    const QTextDocument* doc = document();
    int position = doc->characterCount() - 1;
    if (!keepTrailingBlanks) {
        while (position > 0 && doc->characterAt(position - 1) == QLatin1Char(' '))
            --position;
    }
    QTextCursor cursor(document());
    cursor.setPosition(position);
    setTextCursor(cursor);
}
