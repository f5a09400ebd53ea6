/*
 * Implements the two-way mapping of TerminalText.h. toShown folds line ends and swaps control
 * characters for pictures in one pass; fromShown swaps each picture back one for one.
 */
#include "terminal/TerminalText.h"

namespace {

constexpr char16_t kPictureOfNul = 0x2400;
constexpr char16_t kPictureOfDel = 0x2421;
constexpr char16_t kDel = 0x7F;
constexpr char16_t kUnassigned1251 = 0x98;
constexpr char16_t kPictureOfUnassigned = 0xFFFD;

QChar shownChar(char16_t c) {
    if (c < 0x20 && c != u'\t')
        return QChar(static_cast<char16_t>(kPictureOfNul + c));
    if (c == kDel)
        return QChar(kPictureOfDel);
    if (c == kUnassigned1251)
        return QChar(kPictureOfUnassigned);
    return QChar(c);
}

QChar receivedChar(char16_t c) {
    // Exact inverse of shownChar over U+2400..U+241F.
    if (c >= kPictureOfNul && c < kPictureOfNul + 0x20)
        return QChar(static_cast<char16_t>(c - kPictureOfNul));
    if (c == kPictureOfDel)
        return QChar(kDel);
    if (c == kPictureOfUnassigned)
        return QChar(kUnassigned1251);
    return QChar(c);
}

} // namespace

namespace TerminalText {

// Written through a pointer into text of the received length: this runs for
// every read, and an append per character costs more than the rest of it.
QString toShown(QStringView received, bool& pendingCr) {
    QString out(received.size(), Qt::Uninitialized);
    QChar* const start = out.data();
    QChar* dst = start;
    for (const QChar ch : received) {
        const char16_t c = ch.unicode();
        // The CR becomes the break at once, so an LF that follows only has to be dropped. "a\r"
        // then "\nb" across two calls gives "a\n" then "b".
        if (c == u'\r') {
            *dst++ = QLatin1Char('\n');
            pendingCr = true;
            continue;
        }
        const bool lfClosesCr = c == u'\n' && pendingCr;
        pendingCr = false;
        if (lfClosesCr)
            continue;
        *dst++ = c == u'\n' ? QChar(u'\n') : shownChar(c);
    }
    // Only dropped LFs make the output shorter than the input.
    out.truncate(dst - start);
    return out;
}

QString fromShown(QStringView shown) {
    QString out;
    out.reserve(shown.size());
    // CRs are not restored: each line break comes back as "\n".
    for (const QChar ch : shown)
        out += receivedChar(ch.unicode());
    return out;
}

} // namespace TerminalText
