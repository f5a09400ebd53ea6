#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

// What the find bar looks for in a terminal's shown text (line breaks "\n").
// Text is found without regard to case. Bytes are written as hex byte text,
// blanks optional ("01 03", "0103"), and found only at whole bytes. A blank
// in the pattern, and the step from one byte to the next, takes any run of
// blanks and line breaks, so a hit may go across a line break.
class TextFinder {
public:
    using Hit = std::pair<qsizetype, qsizetype>; // start, end
    // How far before a stretch of text a hit of it may start to be found by
    // hitsIn (and after it end): far enough for any pattern but a very long one.
    static constexpr qsizetype kReachBack = 256;

    void setPattern(const QString& pattern, bool bytes);
    // False for an empty pattern or bytes that are not hex byte text.
    bool isValid() const { return !pieces_.isEmpty(); }

    // The length of a hit that starts at `at`, or -1.
    qsizetype matchAt(QStringView text, qsizetype at) const;
    // The first hit starting at or after `from`, and the last one starting
    // before `before`; {-1, -1} when there is none.
    Hit next(QStringView text, qsizetype from) const;
    Hit previous(QStringView text, qsizetype before) const;
    // The hits that start from `from` on and before `to`, looked for no
    // further than kReachBack past `to`.
    std::vector<Hit> hitsIn(QStringView text, qsizetype from, qsizetype to) const;

private:
    bool startsAUnit(QStringView text, qsizetype at) const;

    // The pattern's pieces between the runs of blanks.
    QStringList pieces_;
    bool bytes_ = false;
};
