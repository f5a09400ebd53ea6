/*
 * Keeps the shown text with three per-line deques (length without its break, absolute start,
 * origin) and a running sum of counted lines. append and trim grow and shrink it at the ends.
 * reset and replace rebuild it from text, and replace carries the origins across.
 */
#include "terminal/TerminalLines.h"

#include <algorithm>

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

} // namespace

int TerminalLines::countedLinesOf(qsizetype chars) {
    // An empty line still counts as one; 256 characters count as one, 257 as two.
    return chars == 0 ? 1 : int((chars + kCharsPerLine - 1) / kCharsPerLine);
}

qsizetype TerminalLines::wholeUnitCut(QStringView line, qsizetype at) {
    if (at <= 0 || at >= line.size())
        return at;
    // A cut between surrogates would split a character, so the cut moves past the low one.
    if (line[at - 1].isHighSurrogate() && line[at].isLowSurrogate())
        return at + 1;
    // The token of non-blanks the cut touches: a hex byte when it is two hex
    // digits between blanks, which goes whole with its blank.
    if (line[at - 1] == u' ')
        return at;
    qsizetype start = at;
    // Looks back at most three characters. A longer token, or one that does not follow a blank or
    // the line start, is no hex byte.
    while (start > 0 && line[start - 1] != u' ' && at - start < 3)
        --start;
    if (at - start > 2 || (start > 0 && line[start - 1] != u' '))
        return at;
    qsizetype end = at;
    while (end < line.size() && line[end] != u' ' && end - start < 3)
        ++end;
    if (end - start != 2 || (end < line.size() && line[end] != u' ') || !isHexDigit(line[start]) ||
        !isHexDigit(line[start + 1]))
        return at;
    // Example: in "3C 4D" a cut at 1 gives 3, past "3C" and its blank.
    return end < line.size() ? end + 1 : end;
}

void TerminalLines::append(QStringView shown, const LineOrigin& origin) {
    if (shown.isEmpty())
        return;
    text_ += shown;
    // A line with no characters yet takes this append's origin.
    if (lineLengths_.back() == 0)
        origins_.back() = origin;
    // The count is taken out here and added back after growth, so counted_ stays the sum over all
    // lines.
    counted_ -= countedLinesOf(lineLengths_.back());
    qsizetype start = 0;
    for (;;) {
        const qsizetype lineEnd = shown.indexOf(u'\n', start);
        if (lineEnd < 0) {
            lineLengths_.back() += int(shown.size() - start);
            break;
        }
        lineLengths_.back() += int(lineEnd - start);
        counted_ += countedLinesOf(lineLengths_.back());
        lineLengths_.push_back(0);
        origins_.push_back(origin);
        // Absolute start after the break: appending "ab\ncd" to nothing gives 0 + 5 - 5 + 2 + 1 =
        // 3.
        lineStarts_.push_back(dropped_ + text_.size() - shown.size() + lineEnd + 1);
        start = lineEnd + 1;
    }
    counted_ += countedLinesOf(lineLengths_.back());
}

qsizetype TerminalLines::trim(int counted) {
    qsizetype cut = 0;
    int remaining = counted;
    std::size_t wholeLines = 0;
    qsizetype partChars = -1;
    for (const int length : lineLengths_) {
        if (remaining == 0) {
            partChars = 0;
            break;
        }
        const int lines = countedLinesOf(length);
        // The cut falls inside this line, at remaining times 256 characters, moved on to a whole
        // unit.
        if (remaining < lines) {
            const QStringView line = QStringView(text_).mid(cut, length);
            partChars = wholeUnitCut(line, qsizetype(remaining) * kCharsPerLine);
            break;
        }
        remaining -= lines;
        cut += length + 1;
        ++wholeLines;
    }
    // Every line was consumed, so everything held goes.
    if (partChars < 0) {
        const qsizetype all = text_.size();
        reset();
        return all;
    }
    cut += partChars;
    text_.remove(0, cut);
    for (std::size_t i = 0; i < wholeLines; ++i) {
        counted_ -= countedLinesOf(lineLengths_.front());
        lineLengths_.pop_front();
        lineStarts_.pop_front();
        origins_.pop_front();
    }
    counted_ -= countedLinesOf(lineLengths_.front());
    lineLengths_.front() -= int(partChars);
    dropped_ += cut;
    // Later lines keep their starts, which are absolute; only the cut line's start moves.
    lineStarts_.front() = dropped_;
    counted_ += countedLinesOf(lineLengths_.front());
    return cut;
}

void TerminalLines::reset(QStringView shown) {
    text_.clear();
    lineLengths_.assign(1, 0);
    lineStarts_.assign(1, 0);
    origins_.assign(1, LineOrigin{});
    dropped_ = 0;
    counted_ = 1;
    append(shown);
}

// The lines the edit does not touch keep their origins; lines it makes take
// the origin of the line it starts in.
void TerminalLines::replace(qsizetype from, qsizetype to, QStringView shown) {
    const std::size_t first = std::size_t(lineAt(from));
    const std::size_t last = std::size_t(lineAt(to));
    std::deque<LineOrigin> origins(origins_.begin(), origins_.begin() + std::ptrdiff_t(first) + 1);
    origins.insert(origins.end(), std::size_t(shown.count(u'\n')), origins_[first]);
    origins.insert(origins.end(), origins_.begin() + std::ptrdiff_t(last) + 1, origins_.end());
    QString edited = text_;
    edited.replace(from, to - from, shown.toString());
    reset(edited);
    // reset gave every line an empty origin; the kept ones replace them only when the line counts
    // agree.
    if (origins.size() == origins_.size())
        origins_ = std::move(origins);
}

int TerminalLines::lineAt(qsizetype at) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at + dropped_);
    return std::max(0, int(after - lineStarts_.begin()) - 1);
}
