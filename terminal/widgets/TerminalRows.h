#pragma once

#include "terminal/TerminalLines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <vector>

// A terminal's lines wrapped into the rows of a view of a given width, as a
// text view wraps them: at a blank where one is in the row (blanks hang at the
// row's end), anywhere in a word longer than the row. Hex byte text therefore
// wraps only between bytes. Tabs stop every kTabStop pixels from the row's
// start.
class TerminalRows {
public:
    struct Row {
        qsizetype start = 0; // position in the terminal's text
        int length = 0;
        int line = 0;
    };

    static constexpr qreal kTabStop = 80;

    void setFont(const QFont& font);
    void setWidth(qreal width) { width_ = width; }
    qreal width() const { return width_; }

    // Lays out every line again.
    void layoutAll(const TerminalLines& lines);
    // Lays out again from `line` on; the rows of that line before its last one
    // stay, as text added at a line's end moves only its last row.
    void layoutFrom(const TerminalLines& lines, int line);

    // Follows a cut of the text's front: `chars` characters went, among them
    // `wholeLines` whole lines, and the line after those may have lost its start. The
    // rows of the lines that went are dropped, that line is wrapped again, and
    // the rows after it stay as they are. Returns how many rows fewer stand
    // before those, or -1 when the rows do not hold the cut's lines (lay out
    // everything again then).
    int dropFront(const TerminalLines& lines, qsizetype chars, int wholeLines);

    int count() const { return int(rows_.size()); }
    const Row& at(int row) const { return rows_[std::size_t(row)]; }
    // The row that shows position `at`; a position where a row wraps belongs to
    // the row it starts.
    int rowOf(qsizetype at) const;

    // Pixel offset of the character at `index` from the row's start.
    qreal xOf(QStringView row, int index) const;
    // The character boundary in `row` nearest to `x`.
    int indexAt(QStringView row, qreal x) const;
    qreal advance(QChar c) const;

private:
    void layoutLine(const TerminalLines& lines, int line, qsizetype from);

    QFont font_;
    QFontMetricsF metrics_{QFont()};
    std::array<qreal, 0x500> advances_{};
    qreal width_ = 0;
    std::vector<Row> rows_;
    // The first row of each line.
    std::vector<int> lineRows_;
};
