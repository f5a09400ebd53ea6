/*
 * Reads a settings string such as "9600,N,8,1" field by field, refusing any field out of form, and
 * maps parity to and from its letter through one table whose order follows the Parity enum.
 */
#include "serial/LineSettings.h"

#include <QStringList>

#include <iterator>

namespace {

bool isDecimal(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

std::optional<LineSettings::StopBits> parseStopBits(const QStringList& fields) {
    // Fields from the fourth on are joined back with commas, so the five fields of "9600,N,8,1,5"
    // give "1,5" for one and a half stop bits; with four fields the text is just the fourth field.
    const QString text = fields.mid(3).join(u',');
    if (text == u"1")
        return LineSettings::StopBits::One;
    if (text == u"1.5" || text == u"1,5")
        return LineSettings::StopBits::OneAndHalf;
    if (text == u"2")
        return LineSettings::StopBits::Two;
    return std::nullopt;
}

} // namespace

std::optional<LineSettings> LineSettings::parse(const QString& text) {
    const QStringList fields = text.split(u',');
    if (fields.size() != 4 && fields.size() != 5)
        return std::nullopt;

    LineSettings settings;

    bool ok = false;
    // A field that is not all digits leaves ok false, and a number too large for int makes toInt
    // fail, so both are refused; "0" passes the digit check but fails the positive check.
    settings.baudRate = isDecimal(fields[0]) ? fields[0].toInt(&ok) : 0;
    if (!ok || settings.baudRate <= 0)
        return std::nullopt;

    const auto parity = parityFromLetter(fields[1]);
    if (!parity)
        return std::nullopt;
    settings.parity = *parity;

    if (fields[2].size() != 1 || fields[2][0] < u'5' || fields[2][0] > u'8')
        return std::nullopt;
    settings.dataBits = fields[2][0].unicode() - u'0';

    const auto stopBits = parseStopBits(fields);
    if (!stopBits)
        return std::nullopt;
    settings.stopBits = *stopBits;
    return settings;
}

namespace {

// Each letter's index is the value of its Parity enumerator (None 0 is 'N', Space 4 is 'S'); both
// conversions below rely on this order.
constexpr char16_t parityLetters[] = {u'N', u'E', u'O', u'M', u'S'};

} // namespace

QChar LineSettings::parityLetter(Parity parity) {
    return QChar(parityLetters[int(parity)]);
}

std::optional<LineSettings::Parity> LineSettings::parityFromLetter(const QString& letter) {
    // Only the ASCII letters: QChar::toUpper makes 'S' of the long s too.
    if (letter.size() != 1 || letter[0].unicode() > 0x7f)
        return std::nullopt;
    const QChar upper = letter[0].toUpper();
    // The index of the matching letter is the Parity, e.g. "e" upper-cases to 'E' at index 1,
    // which is Even.
    for (int i = 0; i < int(std::size(parityLetters)); ++i) {
        if (upper == QChar(parityLetters[i]))
            return Parity(i);
    }
    return std::nullopt;
}
