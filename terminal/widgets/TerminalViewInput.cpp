/*
 * Turns keys, mouse, the context menu and drops into caret moves and edits. Every edit goes
 * through replaceSelection. It first brings the view up to date, replaces the selected range in
 * lines_, puts the caret after the new text, then lays out and scrolls to the caret. Typed, pasted
 * and dropped text pass through TerminalText::toShown first, so they take the same shown form as
 * received text. Caret moves map between positions and x coordinates through rows_.
 */
#include "terminal/widgets/TerminalView.h"

#include "terminal/TerminalText.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>

// The user's side of the terminal: keys, mouse, the context menu, drops and
// the edits they make.

void TerminalView::cut() {
    // Copy must come first: replaceSelection collapses the selection it removes.
    copy();
    replaceSelection(QString());
}

void TerminalView::paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    // A local flag, so pasted text does not share the CR state kept for received text.
    bool cr = false;
    if (!pasted.isEmpty())
        replaceSelection(TerminalText::toShown(pasted, cr));
}

void TerminalView::replaceSelection(const QString& shown) {
    // Brings in everything pending first, so caret_ and anchor_ refer to the content being
    // changed.
    showPending();
    const qsizetype from = std::min(caret_, anchor_);
    const qsizetype to = std::max(caret_, anchor_);
    // No selection and nothing to insert: nothing changes, not even the layout.
    if (from == to && shown.isEmpty())
        return;
    lines_.replace(from, to, shown);
    caret_ = anchor_ = from + shown.size();
    // An edit trims only past the hard limit, and then down to historyLines_. With 2100 counted
    // lines and a history of 550, the oldest 1550 go.
    if (lines_.countedLines() > hardLineLimit())
        trim(lines_.countedLines() - historyLines_);
    // The edit can be anywhere, so all rows are laid out again.
    layoutAll_ = true;
    showPending();
    startBlinking();
    scrollToCaret();
}

bool TerminalView::event(QEvent* event) {
    // The terminal's own keys are not taken by the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver these keys to keyPressEvent instead of the
        // window's shortcuts. Plain printable keys are claimed too, so that single-key shortcuts
        // cannot swallow typing.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
            key->matches(QKeySequence::Find) || key->key() == Qt::Key_F3 || pauseKey(key) ||
            key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll) ||
            (!key->text().isEmpty() && key->text().at(0).isPrint() &&
             !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Tab types a tab, as in any text view.
bool TerminalView::focusNextPrevChild(bool) {
    // Keeps Tab in the view; keyPressEvent then types it as a tab character.
    return false;
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
    // The user's edits land after everything received.
    showPending();
    // The branch order sets priority: the pause and find keys first, then the clipboard keys, then
    // caret moves, and edits last. Escape counts only while the find bar is shown.
    if (pauseKey(event)) {
        if (paused_)
            resume();
        else
            pause();
    } else if (event->matches(QKeySequence::Find)) {
        openFind();
    } else if (event->key() == Qt::Key_F3) {
        findNext(event->modifiers() & Qt::ShiftModifier);
    } else if (event->key() == Qt::Key_Escape && findShown()) {
        closeFind();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (moveByKey(event)) {
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        // With no selection, Backspace selects the character before the caret for removal; at
        // position 0 nothing is selected, and replaceSelection does nothing.
        if (caret_ == anchor_ && caret_ > 0)
            anchor_ = caret_ - 1;
        replaceSelection(QString());
    } else if (event->matches(QKeySequence::Delete)) {
        // The same for Delete, with the character after the caret; at the end of the text it does
        // nothing.
        if (caret_ == anchor_ && caret_ < lines_.size())
            anchor_ = caret_ + 1;
        replaceSelection(QString());
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        replaceSelection(QStringLiteral("\n"));
    } else if (!event->text().isEmpty() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
               (event->text().at(0).isPrint() || event->text().at(0) == u'\t')) {
        bool cr = false;
        replaceSelection(TerminalText::toShown(event->text(), cr));
    } else {
        // Keys not handled here go to the scroll area and are not accepted.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Each entry is matched as both a move and a select key; a select key keeps the anchor. Vertical
// moves keep the caret's x: inRow finds the position nearest that x in the target row.
bool TerminalView::moveByKey(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        int kind;
    };
    enum { Left, Right, Up, Down, RowStart, RowEnd, Start, End, PageUp, PageDown };
    static const Move moves[] = {
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Left},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Right},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Up},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Down},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, RowStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, RowEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Start},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, End},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, PageUp},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, PageDown},
    };
    for (const Move& m : moves) {
        const bool select = event->matches(m.select);
        if (!select && !event->matches(m.move))
            continue;
        const int row = rows_.rowOf(caret_);
        const TerminalRows::Row& current = rows_.at(row);
        const QStringView text = QStringView(lines_.text()).mid(current.start, current.length);
        const qreal x = rows_.xOf(text, int(caret_ - current.start));
        const auto inRow = [&](int target) {
            // Clamped, so a page move past either end lands in the first or last row.
            target = std::clamp(target, 0, rows_.count() - 1);
            const TerminalRows::Row& r = rows_.at(target);
            const QStringView t = QStringView(lines_.text()).mid(r.start, r.length);
            int index = rows_.indexAt(t, x);
            // A wrapped row's end is where the next row starts.
            const bool wrapped = target + 1 < rows_.count() && rows_.at(target + 1).line == r.line;
            // On a wrapped row, an index equal to the row's length is the next row's first
            // position, so one step back keeps the caret on the target row.
            if (wrapped && index == r.length && index > 0)
                --index;
            return r.start + index;
        };
        qsizetype to = caret_;
        switch (m.kind) {
        case Left:
            to = std::max<qsizetype>(0, caret_ - 1);
            break;
        case Right:
            to = std::min(lines_.size(), caret_ + 1);
            break;
        case Up:
            // Up on the first row goes to the text's start; Down on the last row goes to its end.
            to = row > 0 ? inRow(row - 1) : 0;
            break;
        case Down:
            to = row + 1 < rows_.count() ? inRow(row + 1) : lines_.size();
            break;
        case RowStart:
            to = current.start;
            break;
        case RowEnd: {
            const bool wrapped = row + 1 < rows_.count() && rows_.at(row + 1).line == current.line;
            // A wrapped row of 80 characters starting at 0 ends the move at 79, since 80 belongs
            // to the next row.
            to = current.start + current.length - (wrapped && current.length > 0 ? 1 : 0);
            break;
        }
        case Start:
            to = 0;
            break;
        case End:
            to = lines_.size();
            break;
        case PageUp:
        case PageDown: {
            // Scrolls by one page of full rows and moves the caret by the same number of rows.
            const int step = m.kind == PageUp ? -fullRows() : fullRows();
            QScrollBar* bar = verticalScrollBar();
            bar->setValue(bar->value() + step);
            to = inRow(row + step);
            break;
        }
        }
        moveCaret(to, select);
        return true;
    }
    return false;
}

void TerminalView::inputMethodEvent(QInputMethodEvent* event) {
    showPending();
    // Only committed text is inserted; text still being composed is not shown.
    if (!event->commitString().isEmpty()) {
        bool cr = false;
        replaceSelection(TerminalText::toShown(event->commitString(), cr));
    }
    event->accept();
}

QVariant TerminalView::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle)
        return caretRect().translated(viewport()->pos());
    if (query == Qt::ImEnabled)
        return true;
    return QAbstractScrollArea::inputMethodQuery(query);
}

// A point above the rows maps to 0, below them to the text's end. The x is taken relative to the
// text's left edge, past the gutter.
qsizetype TerminalView::positionAt(const QPoint& point) const {
    if (rows_.count() == 0)
        return 0;
    const int index = rowAtY(point.y());
    if (index < 0)
        return 0;
    if (index >= rows_.count())
        return lines_.size();
    const TerminalRows::Row& row = rows_.at(index);
    const QStringView text = QStringView(lines_.text()).mid(row.start, row.length);
    int at = rows_.indexAt(text, point.x() - textLeft());
    const bool wrapped = index + 1 < rows_.count() && rows_.at(index + 1).line == row.line;
    // The same wrapped-row rule as in moveByKey.
    if (wrapped && at == row.length && at > 0)
        --at;
    return row.start + at;
}

void TerminalView::mousePressEvent(QMouseEvent* event) {
    showPending();
    if (event->button() == Qt::LeftButton) {
        selecting_ = true;
        // Shift-click extends the selection from the anchor.
        moveCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        moveCaret(positionAt(event->position().toPoint()), false);
        const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Selection);
        bool cr = false;
        if (!pasted.isEmpty())
            replaceSelection(TerminalText::toShown(pasted, cr));
    }
}

void TerminalView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    QScrollBar* bar = verticalScrollBar();
    // Dragging past the top or bottom scrolls one row per move event.
    if (at.y() < 0)
        bar->setValue(bar->value() - 1);
    else if (at.y() >= viewport()->height())
        bar->setValue(bar->value() + 1);
    moveCaret(positionAt(at), true);
}

void TerminalView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    selecting_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A finished selection is offered as the selection clipboard where the platform has one.
    if (caret_ != anchor_ && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TerminalView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    showPending();
    selectWordAt(positionAt(event->position().toPoint()));
}

// Word characters are letters, digits and "_". In "ab cd", position 2 is the space, but position 1
// is in a word, so from and to step back to 1 and then grow to 0..2, selecting "ab".
void TerminalView::selectWordAt(qsizetype position) {
    const QString& text = lines_.text();
    const auto inWord = [&](qsizetype i) {
        return i >= 0 && i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_');
    };
    qsizetype from = position;
    qsizetype to = position;
    if (!inWord(position) && inWord(position - 1))
        --from, --to;
    if (!inWord(from)) {
        // Off any word, the single character at the position is selected; at the text's end the
        // selection is empty.
        to = std::min(text.size(), position + 1);
    } else {
        while (inWord(from - 1))
            --from;
        while (inWord(to))
            ++to;
    }
    anchor_ = from;
    moveCaret(to, true);
}

void TerminalView::contextMenuEvent(QContextMenuEvent* event) {
    showPending();
    const bool selected = caret_ != anchor_;
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed, as popup returns before it is used.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         auto slot) {
        const QKeySequence shortcut(key);
        QAction* action = menu->addAction(
            shortcut.isEmpty() ? text : text + u'\t' + shortcut.toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    // Listed but disabled: the view keeps no undo history.
    add(QStringLiteral("&Undo"), QKeySequence::Undo, false, [] {});
    add(QStringLiteral("&Redo"), QKeySequence::Redo, false, [] {});
    menu->addSeparator();
    add(QStringLiteral("Cu&t"), QKeySequence::Cut, selected, [this] { cut(); });
    add(QStringLiteral("&Copy"), QKeySequence::Copy, selected, [this] { copy(); });
    add(QStringLiteral("&Paste"), QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add(QStringLiteral("Delete"), QKeySequence::UnknownKey, selected,
        [this] { replaceSelection(QString()); });
    menu->addSeparator();
    add(QStringLiteral("Select All"), QKeySequence::SelectAll, !lines_.text().isEmpty(),
        [this] { selectAll(); });
    menu->popup(event->globalPos());
}

// Text dropped from elsewhere is inserted where it is dropped, as typed text is.
void TerminalView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drops that carry text are accepted.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TerminalView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TerminalView::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText())
        return;
    showPending();
    // Moving the caret clears the selection, so the dropped text is inserted at the drop point and
    // replaces nothing.
    moveCaret(positionAt(event->position().toPoint()), false);
    bool cr = false;
    replaceSelection(TerminalText::toShown(event->mimeData()->text(), cr));
    event->acceptProposedAction();
}
