#include "serial/LineSettings.h"

#include <QStringList>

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
    settings.baudRate = isDecimal(fields[0]) ? fields[0].toInt(&ok) : 0;
    if (!ok || settings.baudRate <= 0)
        return std::nullopt;

    if (fields[1] != u"N" && fields[1] != u"n")
        return std::nullopt;

    if (fields[2].size() != 1 || fields[2][0] < u'5' || fields[2][0] > u'8')
        return std::nullopt;
    settings.dataBits = fields[2][0].unicode() - u'0';

    const auto stopBits = parseStopBits(fields);
    if (!stopBits)
        return std::nullopt;
    settings.stopBits = *stopBits;
    return settings;
}
