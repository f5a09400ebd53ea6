/*
 * Holds the find pattern as pieces: words between blanks for text, two-digit upper-case bytes for
 * hex. next and previous locate candidates by the first piece with indexOf or lastIndexOf. matchAt
 * confirms the remaining pieces, with a run of gaps between them. hitsIn repeats next over a
 * bounded stretch of text.
 */
#include "terminal/TextFinder.h"

#include <algorithm>

namespace {

bool isGap(QChar c) {
    return c == u' ' || c == u'\n';
}

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

} // namespace

void TextFinder::setPattern(const QString& pattern, bool bytes) {
    bytes_ = bytes;
    pieces_.clear();
    if (!bytes) {
        pieces_ = pattern.split(u' ', Qt::SkipEmptyParts);
        return;
    }
    QString digits = pattern;
    digits.remove(u' ');
    digits = digits.toUpper();
    // An odd digit count such as "013" leaves no pieces, so isValid is false.
    if (digits.size() % 2 != 0)
        return;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        if (!isHex(digits[i]) || !isHex(digits[i + 1])) {
            // A single non-hex digit voids the whole pattern.
            pieces_.clear();
            return;
        }
        pieces_ << digits.mid(i, 2);
    }
}

bool TextFinder::startsAUnit(QStringView text, qsizetype at) const {
    // In byte mode a hit must start at the text start or after a blank or line break, never in the
    // middle of a byte.
    return !bytes_ || at == 0 || isGap(text[at - 1]);
}

qsizetype TextFinder::matchAt(QStringView text, qsizetype at) const {
    if (pieces_.isEmpty() || at < 0 || !startsAUnit(text, at))
        return -1;
    qsizetype i = at;
    for (qsizetype p = 0; p < pieces_.size(); ++p) {
        if (p > 0) {
            const qsizetype gapStart = i;
            while (i < text.size() && isGap(text[i]))
                ++i;
            // At least one gap must separate two pieces: the pattern "0103" (pieces "01" and "03")
            // matches the text "01 03", not "0103".
            if (i == gapStart)
                return -1;
        }
        const QString& piece = pieces_[p];
        // The length check keeps mid() within the text.
        if (text.size() - i < piece.size() ||
            text.mid(i, piece.size()).compare(piece, Qt::CaseInsensitive) != 0)
            return -1;
        i += piece.size();
    }
    return i - at;
}

TextFinder::Hit TextFinder::next(QStringView text, qsizetype from) const {
    if (pieces_.isEmpty())
        return {-1, -1};
    for (qsizetype at = std::max<qsizetype>(0, from);;) {
        at = text.indexOf(pieces_.first(), at, Qt::CaseInsensitive);
        if (at < 0)
            return {-1, -1};
        const qsizetype length = matchAt(text, at);
        if (length >= 0)
            return {at, at + length};
        // Moving one past a rejected candidate keeps the search from finding it again.
        ++at;
    }
}

TextFinder::Hit TextFinder::previous(QStringView text, qsizetype before) const {
    if (pieces_.isEmpty() || before <= 0)
        return {-1, -1};
    // lastIndexOf from `at` finds a start at or before it.
    for (qsizetype at = std::min(before - 1, text.size() - 1); at >= 0;) {
        at = text.lastIndexOf(pieces_.first(), at, Qt::CaseInsensitive);
        if (at < 0)
            return {-1, -1};
        const qsizetype length = matchAt(text, at);
        if (length >= 0)
            return {at, at + length};
        // Stepping back one keeps lastIndexOf from returning the same rejected start.
        --at;
    }
    return {-1, -1};
}

std::vector<TextFinder::Hit> TextFinder::hitsIn(QStringView text, qsizetype from,
                                                qsizetype to) const {
    std::vector<Hit> hits;
    // A hit that starts just before `to` must end within kReachBack of it to be found.
    text = text.first(std::min(text.size(), to + kReachBack));
    // Restarting one past the last hit's start lets hits overlap.
    for (Hit hit = next(text, from); hit.first >= 0 && hit.first < to;
         hit = next(text, hit.first + 1))
        hits.push_back(hit);
    return hits;
}
