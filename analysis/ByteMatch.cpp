#include "analysis/ByteMatch.h"

#include <QByteArrayView>

#include <algorithm>

namespace {

// The packet's text is made a piece at a time: a packet of a flood can be
// megabytes, and its whole text would take three times that.
constexpr qsizetype kPieceBytes = 16 * 1024;

void appendHexText(QByteArray& text, QByteArrayView bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const qsizetype from = text.size();
    text.resize(from + 3 * bytes.size());
    char* out = text.data() + from;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = digits[b >> 4];
        *out++ = digits[b & 0x0F];
        *out++ = ' ';
    }
}

} // namespace

int countByteMatches(const QByteArray& packet, const QString& pattern) {
    if (pattern.isEmpty())
        return 0;
    // A character the text cannot hold becomes '?', which it does not hold either.
    const QByteArray wanted = pattern.toLatin1();
    QByteArray text;
    text.reserve(3 * kPieceBytes + wanted.size());
    int count = 0;
    for (qsizetype at = 0; at < packet.size(); at += kPieceBytes) {
        const QByteArrayView piece =
            QByteArrayView(packet).sliced(at, std::min(kPieceBytes, packet.size() - at));
        appendHexText(text, piece);
        if (at + piece.size() == packet.size())
            text.chop(1);
        for (qsizetype from = text.indexOf(wanted); from >= 0;
             from = text.indexOf(wanted, from + 1))
            ++count;
        // An occurrence that starts in the last characters but one ends in the
        // next piece; none fits in them alone, so none is counted twice.
        text.remove(0, std::max<qsizetype>(0, text.size() - (wanted.size() - 1)));
    }
    return count;
}
