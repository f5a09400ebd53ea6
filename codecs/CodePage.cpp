#include "codecs/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <vector>

namespace {

// The table is built once from Qt's codec; lookups are then plain array reads,
// which keeps the receive path cheap.
struct Tables {
    std::array<char16_t, 256> toUnicode{};
    // Indexed by UTF-16 code unit; -1 where Windows-1251 has no byte.
    std::vector<short> fromUnicode = std::vector<short>(65536, -1);

    Tables() {
        QStringDecoder decoder("windows-1251");
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            // 0x98 is unassigned in Windows-1251; keep it as its own code point so
            // that every byte survives a round trip.
            toUnicode[b] = (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter)
                               ? s.at(0).unicode()
                               : static_cast<char16_t>(b);
            fromUnicode[toUnicode[b]] = static_cast<short>(b);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

} // namespace

namespace CodePage {

QString toText(const QByteArray& bytes) {
    const auto& t = tables();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(t.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QByteArray toBytes(const QString& text) {
    const auto& t = tables();
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out[i] = static_cast<char>(c);
            continue;
        }
        const short b = t.fromUnicode[c];
        out[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

bool canEncode(const QString& text) {
    const auto& t = tables();
    for (const QChar ch : text) {
        if (t.fromUnicode[ch.unicode()] < 0)
            return false;
    }
    return true;
}

QString toUpperKeepingCodePage(const QString& text) {
    const QString upper = text.toUpper();
    if (canEncode(upper))
        return upper;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const QString upperCharacter = character.toUpper();
        out += canEncode(character) && !canEncode(upperCharacter) ? character : upperCharacter;
        i += character.size();
    }
    return out;
}

} // namespace CodePage
