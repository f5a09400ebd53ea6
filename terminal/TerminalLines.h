#pragma once

#include "terminal/LineOrigin.h"

#include <QString>
#include <QStringView>

#include <deque>

// A terminal's content as shown (line breaks "\n" only, see TerminalText) with
// its lines counted for trimming. A line longer than kCharsPerLine counts as one
// line per started kCharsPerLine characters, as a terminal wrapping at that
// width would show it, so a stream that never breaks its lines is bounded like
// any other. Each line keeps its origin (stamp and direction), set by the
// append that gives the line its first character, and trimmed with it.
class TerminalLines {
public:
    static constexpr int kCharsPerLine = 256;

    void append(QStringView shown, const LineOrigin& origin = {});
    // Drops the oldest `counted` lines and returns how many characters went
    // from the front. A long line may be cut where two of its counted lines
    // meet; the cut then moves on to a whole unit (see wholeUnitCut).
    qsizetype trim(int counted);
    void reset(QStringView shown = {});
    // The characters from `from` to `to` give way to `shown` (the user's edit).
    void replace(qsizetype from, qsizetype to, QStringView shown);

    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }
    int countedLines() const { return counted_; }

    // The lines between line breaks, oldest first.
    int lines() const { return int(lineLengths_.size()); }
    qsizetype lineStart(int line) const { return lineStarts_[std::size_t(line)] - dropped_; }
    int lineLength(int line) const { return lineLengths_[std::size_t(line)]; }
    const LineOrigin& origin(int line) const { return origins_[std::size_t(line)]; }
    // Where the line starts counted from the first character ever held, which
    // a trim does not change.
    qsizetype lastingLineStart(int line) const { return lineStarts_[std::size_t(line)]; }
    // The line that holds position `at` (a line break belongs to the line it ends).
    int lineAt(qsizetype at) const;

    static int countedLinesOf(qsizetype chars);
    // The first position at or after `at` where `line` can start again without
    // cutting a unit in half: a hex byte of hex byte text (two upper-case hex
    // digits between blanks, taken with its blank) or a surrogate pair.
    static qsizetype wholeUnitCut(QStringView line, qsizetype at);

private:
    QString text_;
    std::deque<int> lineLengths_{0};
    // Where each line starts, counted from the first character ever held:
    // a trim then leaves the starts of the lines it keeps as they are.
    std::deque<qsizetype> lineStarts_{0};
    std::deque<LineOrigin> origins_{LineOrigin{}};
    qsizetype dropped_ = 0;
    int counted_ = 1;
};
