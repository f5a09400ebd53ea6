/*
 * Wraps the terminal text's lines into rows no wider than width_. rows_ keeps the rows in text
 * order, and lineRows_ keeps the index of each line's first row. layoutAll rebuilds everything,
 * layoutFrom rewraps from one line's last row on, and dropFront rebases the surviving rows after a
 * cut at the front; all three wrap through layoutLine. Widths come from an advance cache that
 * setFont fills, and until it runs, characters below 0x500 measure zero.
 */
#include "terminal/widgets/TerminalRows.h"

#include <algorithm>
#include <cmath>

void TerminalRows::setFont(const QFont& font) {
    font_ = font;
    metrics_ = QFontMetricsF(font);
    // Caches the advances of the first 0x500 code units; advance measures any other character on
    // each call.
    for (std::size_t c = 0; c < advances_.size(); ++c)
        advances_[c] = metrics_.horizontalAdvance(QChar(char16_t(c)));
}

qreal TerminalRows::advance(QChar c) const {
    if (c.unicode() < advances_.size())
        return advances_[c.unicode()];
    return metrics_.horizontalAdvance(c);
}

namespace {

qreal tabAdvance(qreal x) {
    // The distance to the next tab stop strictly after x. At x=100 it is 2×80−100 = 60; at x=160,
    // already on a stop, it is 3×80−160 = 80, a full stop.
    return (std::floor(x / TerminalRows::kTabStop) + 1) * TerminalRows::kTabStop - x;
}

} // namespace

qreal TerminalRows::xOf(QStringView row, int index) const {
    qreal x = 0;
    for (int i = 0; i < index && i < row.size(); ++i)
        x += row[i] == u'\t' ? tabAdvance(x) : advance(row[i]);
    return x;
}

int TerminalRows::indexAt(QStringView row, qreal x) const {
    qreal left = 0;
    for (int i = 0; i < row.size(); ++i) {
        const qreal w = row[i] == u'\t' ? tabAdvance(left) : advance(row[i]);
        // Returns i while x lies left of character i's midpoint. With 10-pixel characters, x=14
        // passes the first midpoint at 5 and stops at the second, at 15, giving 1; an x past every
        // midpoint gives the row's size.
        if (x < left + w / 2)
            return i;
        left += w;
    }
    return int(row.size());
}

void TerminalRows::layoutAll(const TerminalLines& lines) {
    rows_.clear();
    lineRows_.clear();
    for (int line = 0; line < lines.lines(); ++line)
        layoutLine(lines, line, lines.lineStart(line));
}

void TerminalRows::layoutFrom(const TerminalLines& lines, int line) {
    if (line < int(lineRows_.size())) {
        // The line's last row is wrapped again from its start.
        const int last = line + 1 < int(lineRows_.size()) ? lineRows_[std::size_t(line) + 1] - 1
                                                          : int(rows_.size()) - 1;
        const qsizetype from = rows_[std::size_t(last)].start;
        rows_.resize(std::size_t(last));
        // When the last row is the line's first, its lineRows_ entry is dropped as well, so that
        // layoutLine records it again.
        lineRows_.resize(std::size_t(line) + (from == lines.lineStart(line) ? 0 : 1));
        layoutLine(lines, line, from);
        ++line;
    }
    for (; line < lines.lines(); ++line)
        layoutLine(lines, line, lines.lineStart(line));
}

int TerminalRows::dropFront(const TerminalLines& lines, qsizetype chars, int wholeLines) {
    // The first line left and the one after it must both have been laid out,
    // so that the rows from the one after on are whole and stay as they are.
    const std::size_t cutLine = std::size_t(wholeLines);
    // Both line wholeLines and the line after it need lineRows_ entries.
    if (wholeLines < 0 || cutLine + 1 >= lineRows_.size())
        return -1;
    const int keptFrom = lineRows_[cutLine + 1];
    const qsizetype keptStart = rows_[std::size_t(keptFrom)].start;
    if (chars < rows_[std::size_t(lineRows_[cutLine])].start || chars >= keptStart ||
        lines.lines() < 2 || lines.lineStart(1) != keptStart - chars)
        return -1;
    std::vector<Row> kept(rows_.begin() + keptFrom, rows_.end());
    std::vector<int> keptLines(lineRows_.begin() + std::ptrdiff_t(cutLine) + 1, lineRows_.end());
    rows_.clear();
    lineRows_.clear();
    layoutLine(lines, 0, 0);
    const int wrapped = count();
    for (Row& row : kept) {
        row.start -= chars;
        row.line -= wholeLines;
        rows_.push_back(row);
    }
    for (const int first : keptLines)
        lineRows_.push_back(first - keptFrom + wrapped);
    // For example, with 10 rows before the kept ones and 2 rows for the rewrapped line, the result
    // is 8 fewer rows.
    return keptFrom - wrapped;
}

int TerminalRows::rowOf(qsizetype at) const {
    const auto after =
        std::upper_bound(rows_.begin(), rows_.end(), at,
                         [](qsizetype pos, const Row& row) { return pos < row.start; });
    // The row before the first row starting after `at` holds it; a position before every row gives
    // row 0.
    return std::max(0, int(after - rows_.begin()) - 1);
}

void TerminalRows::layoutLine(const TerminalLines& lines, int line, qsizetype from) {
    const qsizetype lineStart = lines.lineStart(line);
    if (from == lineStart)
        lineRows_.push_back(int(rows_.size()));
    const QStringView text = QStringView(lines.text()).mid(lineStart, lines.lineLength(line));
    qsizetype start = from - lineStart;
    const qsizetype end = text.size();
    for (;;) {
        qreal x = 0;
        qsizetype breakAfter = -1; // just past the last blank or tab of the row
        qsizetype i = start;
        for (; i < end; ++i) {
            const QChar c = text[i];
            // Blanks never break a row; they may hang past the width.
            if (c == u' ') {
                x += advance(c);
                breakAfter = i + 1;
                continue;
            }
            const qreal w = c == u'\t' ? tabAdvance(x) : advance(c);
            // The i > start test keeps at least one character in each row, so a character wider
            // than the row can't stall the loop.
            if (x + w > width_ && i > start)
                break;
            x += w;
            if (c == u'\t')
                breakAfter = i + 1;
        }
        if (i == end) {
            // The line's rest fits, so this is its last row; an empty line gets one row of length
            // 0.
            rows_.push_back(Row{lineStart + start, int(end - start), line});
            return;
        }
        // Breaks after the last blank or tab, or else mid-word. At width 50 with 10-pixel
        // characters, "abc defgh" fits up to d at x=50, breaks at e, and rowEnd=4 gives "abc " and
        // then "defgh".
        const qsizetype rowEnd = breakAfter > start ? breakAfter : i;
        rows_.push_back(Row{lineStart + start, int(rowEnd - start), line});
        start = rowEnd;
    }
}
