#include "terminal/widgets/TerminalView.h"

#include <QHelpEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

// The terminal on screen: the font's row metrics, where each row stands,
// scrolling by moving pixels, and painting the rows that changed.

void TerminalView::applyFont() {
    const QFontMetricsF metrics(font());
    ascent_ = metrics.ascent();
    textHeight_ = metrics.ascent() + metrics.descent();
    rowHeight_ = std::max(
        1, qCeil(metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading())));
    rows_.setFont(font());
    glyphs_.setFont(font());
    updateGutterWidth();
    rows_.setWidth(textWidth());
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
    const qreal width = textWidth();
    if (width != rows_.width()) {
        rows_.setWidth(width);
        layoutAll_ = true;
        showPending();
    } else {
        const QScopedValueRollback programScroll(programScroll_, true);
        const bool followed = !paused_ && top_ >= verticalScrollBar()->maximum();
        updateScrollRange();
        if (followed)
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
    placeBars();
}

int TerminalView::fullRows() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

// The scroll area answers every change of range with a queued call that shows
// or hides the bar and lays the area out again: an event and a layout for every
// frame of a stream. Only a change between no range and some can show or hide it.
void TerminalView::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(fullRows());
    const int maximum = std::max(0, rows_.count() - fullRows());
    const bool showsAlike = (bar->maximum() > bar->minimum()) == (maximum > 0);
    const QSignalBlocker quiet(showsAlike ? bar : nullptr);
    bar->setRange(0, maximum);
}

void TerminalView::scrollToCaret() {
    const int row = rows_.rowOf(caret_);
    const QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        scrollBarTo(row);
    else if (row >= bar->value() + fullRows())
        scrollBarTo(row - fullRows() + 1);
}

// The view follows the bar itself: through the bar's signal the scroll area
// would also start a timer for every frame, to flash a bar that is always
// shown.
void TerminalView::scrollBarTo(int value) {
    QScrollBar* bar = verticalScrollBar();
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(value);
    }
    scrollContentsBy(0, 0);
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
    // The user's scroll up pauses the view, and down to the end follows it
    // again, whatever paused it (a find does even without pause on scroll); a
    // selection dragged to the end stays a selection.
    if (!programScroll_) {
        if (newTop < verticalScrollBar()->maximum()) {
            if (pauseOnScroll_)
                pause();
        } else if (paused_ && !selecting_) {
            resume();
        }
    }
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
    std::vector<TextFinder::Hit> hits;
    if (findShown() && finder_.isValid() && first <= last) {
        const qsizetype from = rows_.at(first).start;
        hits = finder_.hitsIn(lines_.text(), std::max<qsizetype>(0, from - TextFinder::kReachBack),
                              rows_.at(last).start + rows_.at(last).length + 1);
    }
    for (int row = first; row <= last; ++row) {
        paintRow(painter, row, hits);
        if (gutterWidth_ > 0)
            paintGutter(painter, row);
        if (!lineMarks_.empty())
            paintLineMark(painter, row);
    }
}

// A bar in the left margin along every row of a marked line.
void TerminalView::paintLineMark(QPainter& painter, int index) {
    const TerminalRows::Row& row = rows_.at(index);
    if (row.line >= lines_.lines() || !lineMarks_.contains(lines_.lastingLineStart(row.line)))
        return;
    painter.fillRect(QRect(0, rowTop(index), kMargin - 1, rowHeight_), QColor(220, 0, 0));
}

QString TerminalView::lineMarkAt(QPoint viewportPosition) const {
    const int index = rowAtY(viewportPosition.y());
    if (lineMarks_.empty() || index < 0 || index >= rows_.count())
        return {};
    const int line = rows_.at(index).line;
    if (line >= lines_.lines())
        return {};
    const auto mark = lineMarks_.find(lines_.lastingLineStart(line));
    return mark == lineMarks_.end() ? QString() : mark->second;
}

bool TerminalView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = lineMarkAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TerminalView::paintRow(QPainter& painter, int index,
                            const std::vector<TextFinder::Hit>& hits) {
    const TerminalRows::Row& row = rows_.at(index);
    const QStringView text = QStringView(lines_.text()).mid(row.start, row.length);
    const int textX = textLeft();
    const int y = rowTop(index);
    const qreal baseline = y + ascent_;
    const QPalette& pal = palette();
    const LineDirection direction = lines_.origin(row.line).direction;
    const QColor lineColor =
        direction == LineDirection::Received ? pal.color(QPalette::Text) : colorOf(direction);
    const auto drawText = [&](const QColor& color) {
        painter.setPen(color);
        qsizetype from = 0;
        while (from < text.size()) {
            qsizetype to = text.indexOf(u'\t', from);
            if (to < 0)
                to = text.size();
            if (to > from)
                glyphs_.draw(painter, QPointF(textX + rows_.xOf(text, int(from)), baseline),
                             text.mid(from, to - from), rows_);
            from = to + 1;
        }
    };

    // Every hit of the find bar's pattern on a yellow ground.
    for (const auto& [hitFrom, hitTo] : hits) {
        const qsizetype a = std::max(hitFrom, row.start) - row.start;
        const qsizetype b = std::min(hitTo, row.start + row.length) - row.start;
        if (a < b) {
            const qreal left = textX + rows_.xOf(text, int(a));
            painter.fillRect(QRectF(left, y, textX + rows_.xOf(text, int(b)) - left, rowHeight_),
                             QColor(255, 230, 64));
        }
    }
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
        qreal right = textX + rows_.xOf(text, b);
        // A selected line break shows as a quarter of the row's height.
        if (lineEnds && selTo > rowEnd)
            right += rowHeight_ / 4.0;
        selected =
            QRectF(textX + rows_.xOf(text, a), y, right - textX - rows_.xOf(text, a), rowHeight_);
    }
    if (selected.isEmpty()) {
        drawText(lineColor);
    } else {
        painter.fillRect(selected, pal.brush(QPalette::Highlight));
        painter.save();
        QRegion outside(rowRect(index));
        outside -= selected.toAlignedRect();
        painter.setClipRegion(outside);
        drawText(lineColor);
        painter.setClipRect(selected);
        drawText(pal.color(QPalette::HighlightedText));
        painter.restore();
    }
    // The caret inverts what it covers, so it shows on a selection too.
    if (caretShown() && rows_.rowOf(caret_) == index) {
        const qreal x = textX + rows_.xOf(text, int(caret_ - row.start));
        painter.save();
        if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.fillRect(QRectF(x, y, 1, textHeight_), pal.color(QPalette::Text));
        painter.restore();
    }
}
