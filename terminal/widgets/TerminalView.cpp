#include "terminal/widgets/TerminalView.h"

#include "terminal/TerminalText.h"
#include "terminal/widgets/ScrollBarStyle.h"
#include "terminal/widgets/TerminalScrollBar.h"

#include <QApplication>
#include <QClipboard>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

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
