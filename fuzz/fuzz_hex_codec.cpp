// HexToDec, send-line reading and hex byte text on arbitrary text, each checked
// against a plain reference: HexToDec succeeds exactly for upper-case hex digits
// whose value fits 64 bits, a send line of n characters gives ceil(n/3) tokens,
// and hex byte text reads back as the bytes it was made from.

#include "codecs/HexCodec.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzText.h"

#include <QStringView>

#include <limits>
#include <optional>

namespace {

int referenceDigit(QChar c) {
    static const QString digits = QStringLiteral("0123456789ABCDEF");
    return int(digits.indexOf(c));
}

// Wide arithmetic instead of an overflow guard, so that the reference does not
// share the shape of the code it checks.
std::optional<quint64> referenceValue(QStringView text) {
    unsigned __int128 value = 0;
    for (const QChar c : text) {
        const int d = referenceDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + unsigned(d);
        if (value > std::numeric_limits<quint64>::max())
            return std::nullopt;
    }
    return quint64(value);
}

void checkHexToDec(QStringView text) {
    const std::optional<QString> result = HexToDec(text);
    const std::optional<quint64> expected = referenceValue(text);
    FUZZ_CHECK(result.has_value() == expected.has_value());
    if (result)
        FUZZ_CHECK(*result == QString::number(*expected));
}

void checkSendLine(const QString& line) {
    const QList<std::optional<quint8>> tokens = readSendLine(line);
    FUZZ_CHECK(tokens.size() == (line.size() + 2) / 3);
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const std::optional<quint64> expected = referenceValue(QStringView(line).mid(3 * k, 2));
        FUZZ_CHECK(tokens[k].has_value() == expected.has_value());
        if (tokens[k])
            FUZZ_CHECK(*tokens[k] == *expected);
    }
}

void checkByteTextRoundTrip(const QByteArray& bytes) {
    const QString text = hexByteText(bytes);
    FUZZ_CHECK(text.size() == 3 * bytes.size());
    for (const QString& line : {text, text.chopped(text.isEmpty() ? 0 : 1)}) {
        const QList<std::optional<quint8>> tokens = readSendLine(line);
        FUZZ_CHECK(tokens.size() == bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            FUZZ_CHECK(tokens[i] && *tokens[i] == quint8(bytes[i]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzzText(data, size);
    checkHexToDec(text);
    // Most arbitrary texts fail at once; the digits alone reach the 64-bit edge.
    QString digitsOnly;
    for (const QChar c : text) {
        if (referenceDigit(c) >= 0)
            digitsOnly += c;
    }
    checkHexToDec(digitsOnly);
    checkSendLine(text);
    checkByteTextRoundTrip(fuzzBytes(data, size));
    return 0;
}
