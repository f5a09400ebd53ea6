#pragma once

#include <QString>
#include <QStringView>

#include <deque>

// A terminal's content as shown (line breaks "\n" only, see TerminalText) with
// its lines counted for trimming. A line longer than kCharsPerLine counts as one
// line per started kCharsPerLine characters, as a terminal wrapping at that
// width would show it, so a stream that never breaks its lines is bounded like
// any other.
class TerminalLines {
public:
    static constexpr int kCharsPerLine = 256;

    void append(QStringView shown);
    // Drops the oldest `counted` lines and returns how many characters went
    // from the front. A long line may be cut where two of its counted lines
    // meet; the cut then moves on to a whole unit (see wholeUnitCut).
    qsizetype trim(int counted);
    void reset(QStringView shown = {});

    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }
    int countedLines() const { return counted_; }

    static int countedLinesOf(qsizetype chars);
    // The first position at or after `at` where `line` can start again without
    // cutting a unit in half: a hex byte of hex byte text (two upper-case hex
    // digits between blanks, taken with its blank) or a surrogate pair.
    static qsizetype wholeUnitCut(QStringView line, qsizetype at);

private:
    QString text_;
    std::deque<int> lineLengths_{0};
    int counted_ = 1;
};
