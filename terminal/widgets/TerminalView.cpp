#include "terminal/widgets/TerminalView.h"

#include "terminal/TerminalText.h"
#include "terminal/widgets/ScrollBarStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>

TerminalView::TerminalView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont terminalFont(QStringLiteral("Courier New"), 10);
    terminalFont.setStyleHint(QFont::TypeWriter);
    setFont(terminalFont);
    applyFont();
    verticalScrollBar()->setStyle(ScrollBarStyle::instance());
    horizontalScrollBar()->setStyle(ScrollBarStyle::instance());
    verticalScrollBar()->setSingleStep(1);
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, &TerminalView::frameTick);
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
    caretToEnd_ = true;
    keepBlanks_ = true;
    scrollsToCaret_ = true;
    scheduleShow();
}

void TerminalView::appendLineBreakAtPacketEnd() {
    pendingCr_ = false;
    append(QStringLiteral("\n"));
    caretToEnd_ = true;
    keepBlanks_ = false;
    scheduleShow();
}

void TerminalView::append(const QString& shown) {
    if (shown.isEmpty())
        return;
    layoutFrom_ = std::min(layoutFrom_, lines_.lines() - 1);
    lines_.append(shown);
    if (lines_.countedLines() > kHardLineLimit)
        trim(lines_.countedLines() - kTrimAbove);
}

void TerminalView::trim(int lines) {
    const qsizetype cut = lines_.trim(lines);
    caret_ = std::max<qsizetype>(caret_ - cut, 0);
    anchor_ = std::max<qsizetype>(anchor_ - cut, 0);
    layoutAll_ = true;
}

QString TerminalView::text() const {
    return TerminalText::fromShown(lines_.text());
}

void TerminalView::setText(const QString& text) {
    pendingCr_ = false;
    lines_.reset(TerminalText::toShown(text, pendingCr_));
    if (lines_.countedLines() > kHardLineLimit)
        lines_.trim(lines_.countedLines() - kTrimAbove);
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
    return layoutAll_ || layoutFrom_ != INT_MAX || caretToEnd_;
}

void TerminalView::scheduleShow() {
    if (!frame_.isActive())
        frame_.start();
}

// Nobody sees a hidden terminal: its rows are laid out when it is shown or read.
void TerminalView::frameTick() {
    if (isVisible())
        showPendingNow();
}

void TerminalView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (hasPending())
        showPending();
}

void TerminalView::showPending() {
    frame_.stop();
    showPendingNow();
}

void TerminalView::refreshForRead() const {
    if (hasPending())
        const_cast<TerminalView*>(this)->showPending();
}

void TerminalView::showPendingNow() {
    if (!hasPending())
        return;
    const bool all = layoutAll_;
    const bool followed = top_ >= verticalScrollBar()->maximum();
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

void TerminalView::applyFont() {
    const QFontMetricsF metrics(font());
    ascent_ = metrics.ascent();
    textHeight_ = metrics.ascent() + metrics.descent();
    rowHeight_ = std::max(
        1, qCeil(metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading())));
    rows_.setFont(font());
    rows_.setWidth(viewport()->width() - 2 * kMargin);
    layoutAll_ = true;
    showPending();
}

// Received text is shown in rows of glyphs looked up one by one, not shaped;
// scripts that need shaping (Arabic, Indic) are still shaped.
void TerminalView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        if (!(font().styleStrategy() & QFont::PreferNoShaping)) {
            QFont unshaped = font();
            unshaped.setStyleStrategy(
                QFont::StyleStrategy(unshaped.styleStrategy() | QFont::PreferNoShaping));
            setFont(unshaped);
            return;
        }
        applyFont();
    }
    QAbstractScrollArea::changeEvent(event);
}

void TerminalView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const qreal width = viewport()->width() - 2 * kMargin;
    if (width != rows_.width()) {
        rows_.setWidth(width);
        layoutAll_ = true;
        showPending();
    } else {
        const bool followed = top_ >= verticalScrollBar()->maximum();
        updateScrollRange();
        if (followed)
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
}

int TerminalView::fullRows() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

void TerminalView::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(fullRows());
    bar->setRange(0, std::max(0, rows_.count() - fullRows()));
}

void TerminalView::scrollToCaret() {
    const int row = rows_.rowOf(caret_);
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + fullRows())
        bar->setValue(row - fullRows() + 1);
}

// The first row stands kMargin below the top only while the view shows the
// beginning.
int TerminalView::rowTop(int row) const {
    return (row - top_) * rowHeight_ + (top_ == 0 ? kMargin : 0);
}

int TerminalView::rowAtY(int y) const {
    const int offset = y - (top_ == 0 ? kMargin : 0);
    return top_ + (offset < 0 ? -1 : offset / rowHeight_);
}

QRect TerminalView::rowRect(int row) const {
    return QRect(0, rowTop(row), viewport()->width(), rowHeight_);
}

void TerminalView::scrollContentsBy(int, int) {
    const int newTop = verticalScrollBar()->value();
    if (ignoreScroll_ || newTop == top_) {
        top_ = newTop;
        return;
    }
    const int pixels =
        (top_ - newTop) * rowHeight_ + (newTop == 0 ? kMargin : 0) - (top_ == 0 ? kMargin : 0);
    top_ = newTop;
    if (std::abs(pixels) < viewport()->height())
        viewport()->scroll(0, pixels);
    else
        viewport()->update();
}

void TerminalView::updateRows(int first, int last) {
    const int shownFirst = std::max(first, rowAtY(0));
    const int shownLast = std::min(last, rowAtY(viewport()->height() - 1));
    if (shownFirst > shownLast)
        return;
    viewport()->update(QRect(0, rowTop(shownFirst), viewport()->width(),
                             (shownLast - shownFirst + 1) * rowHeight_));
}

void TerminalView::updateSelectionRows(qsizetype from, qsizetype to) {
    if (from < to)
        updateRows(rows_.rowOf(from), rows_.rowOf(to));
}

bool TerminalView::caretShown() const {
    return hasFocus() && caretOn_;
}

void TerminalView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int first = std::max(0, rowAtY(area.top()));
    const int last = std::min(rows_.count() - 1, rowAtY(area.bottom()));
    for (int row = first; row <= last; ++row)
        paintRow(painter, row);
}

void TerminalView::paintRow(QPainter& painter, int index) {
    const TerminalRows::Row& row = rows_.at(index);
    const QStringView text = QStringView(lines_.text()).mid(row.start, row.length);
    const int y = rowTop(index);
    const qreal baseline = y + ascent_;
    const QPalette& pal = palette();
    const auto drawText = [&](const QColor& color) {
        painter.setPen(color);
        qsizetype from = 0;
        while (from < text.size()) {
            qsizetype to = text.indexOf(u'\t', from);
            if (to < 0)
                to = text.size();
            if (to > from)
                painter.drawText(QPointF(kMargin + rows_.xOf(text, int(from)), baseline),
                                 text.mid(from, to - from).toString());
            from = to + 1;
        }
    };

    const qsizetype selFrom = std::min(caret_, anchor_);
    const qsizetype selTo = std::max(caret_, anchor_);
    const qsizetype rowEnd = row.start + row.length;
    const bool lineEnds = index + 1 >= rows_.count() || rows_.at(index + 1).line != row.line;
    QRectF selected;
    if (selFrom < selTo && selFrom <= rowEnd && selTo > row.start) {
        const int a = int(std::clamp(selFrom - row.start, qsizetype(0), qsizetype(row.length)));
        // Blanks hanging at a wrapped row's end show no selection.
        int shownEnd = row.length;
        if (!lineEnds) {
            while (shownEnd > 0 && text[shownEnd - 1] == u' ')
                --shownEnd;
        }
        const int b = int(std::clamp(selTo - row.start, qsizetype(0), qsizetype(shownEnd)));
        qreal right = kMargin + rows_.xOf(text, b);
        // A selected line break shows as a quarter of the row's height.
        if (lineEnds && selTo > rowEnd)
            right += rowHeight_ / 4.0;
        selected = QRectF(kMargin + rows_.xOf(text, a), y, right - kMargin - rows_.xOf(text, a),
                          rowHeight_);
    }
    if (selected.isEmpty()) {
        drawText(pal.color(QPalette::Text));
    } else {
        painter.fillRect(selected, pal.brush(QPalette::Highlight));
        painter.save();
        QRegion outside(rowRect(index));
        outside -= selected.toAlignedRect();
        painter.setClipRegion(outside);
        drawText(pal.color(QPalette::Text));
        painter.setClipRect(selected);
        drawText(pal.color(QPalette::HighlightedText));
        painter.restore();
    }
    // The caret inverts what it covers, so it shows on a selection too.
    if (caretShown() && rows_.rowOf(caret_) == index) {
        const qreal x = kMargin + rows_.xOf(text, int(caret_ - row.start));
        painter.save();
        if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRectF(x, y, 1, textHeight_), pal.color(QPalette::Text));
        painter.restore();
    }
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
    const qsizetype from = std::min(caret_, anchor_);
    return TerminalText::fromShown(
        QStringView(lines_.text()).mid(from, std::abs(caret_ - anchor_)));
}

QRect TerminalView::caretRect() const {
    refreshForRead();
    const int index = rows_.rowOf(caret_);
    const TerminalRows::Row& row = rows_.at(index);
    const QStringView text = QStringView(lines_.text()).mid(row.start, row.length);
    const int x = qRound(kMargin + rows_.xOf(text, int(caret_ - row.start)));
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

void TerminalView::cut() {
    copy();
    replaceSelection(QString());
}

void TerminalView::paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    bool cr = false;
    if (!pasted.isEmpty())
        replaceSelection(TerminalText::toShown(pasted, cr));
}

// The caret moves; what it leaves and where it goes is painted again.
void TerminalView::moveCaret(qsizetype position, bool keepSelection) {
    const qsizetype oldFrom = std::min(caret_, anchor_);
    const qsizetype oldTo = std::max(caret_, anchor_);
    const int oldRow = rows_.rowOf(caret_);
    caret_ = position;
    if (!keepSelection)
        anchor_ = position;
    updateSelectionRows(oldFrom, oldTo);
    updateSelectionRows(std::min(caret_, anchor_), std::max(caret_, anchor_));
    updateRows(oldRow, oldRow);
    const int row = rows_.rowOf(caret_);
    updateRows(row, row);
    startBlinking();
    scrollToCaret();
}

void TerminalView::replaceSelection(const QString& shown) {
    showPending();
    const qsizetype from = std::min(caret_, anchor_);
    const qsizetype to = std::max(caret_, anchor_);
    if (from == to && shown.isEmpty())
        return;
    lines_.replace(from, to, shown);
    caret_ = anchor_ = from + shown.size();
    if (lines_.countedLines() > kHardLineLimit)
        trim(lines_.countedLines() - kTrimAbove);
    layoutAll_ = true;
    showPending();
    startBlinking();
    scrollToCaret();
}

bool TerminalView::event(QEvent* event) {
    // The terminal's own keys are not taken by the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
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
    return false;
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
    // The user's edits land after everything received.
    showPending();
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (moveByKey(event)) {
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        if (caret_ == anchor_ && caret_ > 0)
            anchor_ = caret_ - 1;
        replaceSelection(QString());
    } else if (event->matches(QKeySequence::Delete)) {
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
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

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
            target = std::clamp(target, 0, rows_.count() - 1);
            const TerminalRows::Row& r = rows_.at(target);
            const QStringView t = QStringView(lines_.text()).mid(r.start, r.length);
            int index = rows_.indexAt(t, x);
            // A wrapped row's end is where the next row starts.
            const bool wrapped = target + 1 < rows_.count() && rows_.at(target + 1).line == r.line;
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
    int at = rows_.indexAt(text, point.x() - kMargin);
    const bool wrapped = index + 1 < rows_.count() && rows_.at(index + 1).line == row.line;
    if (wrapped && at == row.length && at > 0)
        --at;
    return row.start + at;
}

void TerminalView::mousePressEvent(QMouseEvent* event) {
    showPending();
    if (event->button() == Qt::LeftButton) {
        selecting_ = true;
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
    if (caret_ != anchor_ && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TerminalView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    showPending();
    selectWordAt(positionAt(event->position().toPoint()));
}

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

void TerminalView::startBlinking() {
    caretOn_ = true;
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
    const QRect caret = caretRect();
    if (viewport()->rect().intersects(caret))
        viewport()->update(caret);
}

void TerminalView::contextMenuEvent(QContextMenuEvent* event) {
    showPending();
    const bool selected = caret_ != anchor_;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         auto slot) {
        const QKeySequence shortcut(key);
        QAction* action = menu->addAction(
            shortcut.isEmpty() ? text : text + u'\t' + shortcut.toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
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
