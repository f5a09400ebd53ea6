#include "serial/CharacterTime.h"

#include "serial/LineSettings.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCharacters = 3.5;
constexpr qint32 kFixedAbove = 19200;
constexpr double kFixedMs = 1.75;

double stopBitCount(LineSettings::StopBits stop) {
    switch (stop) {
    case LineSettings::StopBits::One:
        return 1.0;
    case LineSettings::StopBits::OneAndHalf:
        return 1.5;
    case LineSettings::StopBits::Two:
        return 2.0;
    }
    return 1.0;
}

} // namespace

std::optional<int> characterSilenceMs(const QString& settings) {
    // The line settings read no parity but none; a parity bit lengthens the
    // character, so it is read here and the rest handed over without it.
    QStringList fields = settings.split(u',');
    if (fields.size() < 4)
        return std::nullopt;
    const QString parity = fields[1].trimmed().toUpper();
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return std::nullopt;
    fields[1] = QStringLiteral("N");
    const std::optional<LineSettings> line = LineSettings::parse(fields.join(u','));
    if (!line)
        return std::nullopt;
    const double bits = 1.0 + line->dataBits + (parity == QLatin1String("N") ? 0.0 : 1.0) +
                        stopBitCount(line->stopBits);
    double ms = kCharacters * bits * 1000.0 / line->baudRate;
    if (line->baudRate > kFixedAbove)
        ms = std::max(ms, kFixedMs);
    // A product such as 4.0000001 from the division is still 4 ms.
    return std::max(1, int(std::ceil(ms - 1e-9)));
}
