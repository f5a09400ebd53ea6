// The settings-string parser on arbitrary text, checked against a regular
// expression of the accepted form; what it accepts, written back in the
// program's own form, parses to the same line format.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzText.h"
#include "serial/LineSettings.h"

#include <QRegularExpression>

#include <limits>

namespace {

struct Reference {
    bool accepted = false;
    LineSettings settings;
};

Reference reference(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("\\A([0-9]+),([NnEeOoMmSs]),([5-8]),(1|2|1\\.5|1,5)\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    // Decimal digits of any length: the speed must be above zero and fit an int.
    qint64 baud = 0;
    for (const QChar c : m.captured(1)) {
        baud = baud * 10 + (c.unicode() - u'0');
        if (baud > std::numeric_limits<qint32>::max())
            return {};
    }
    if (baud == 0)
        return {};
    Reference r;
    r.accepted = true;
    r.settings.baudRate = qint32(baud);
    r.settings.parity =
        LineSettings::Parity(QStringLiteral("NEOMS").indexOf(m.captured(2).toUpper()));
    r.settings.dataBits = m.captured(3).toInt();
    const QString stop = m.captured(4);
    r.settings.stopBits = stop == u"1"   ? LineSettings::StopBits::One
                          : stop == u"2" ? LineSettings::StopBits::Two
                                         : LineSettings::StopBits::OneAndHalf;
    return r;
}

QString written(const LineSettings& s) {
    const QString stop = s.stopBits == LineSettings::StopBits::One   ? QStringLiteral("1")
                         : s.stopBits == LineSettings::StopBits::Two ? QStringLiteral("2")
                                                                     : QStringLiteral("1.5");
    return QString::number(s.baudRate) + u',' + LineSettings::parityLetter(s.parity) + u',' +
           QString::number(s.dataBits) + u',' + stop;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzzText(data, size);
    const std::optional<LineSettings> parsed = LineSettings::parse(text);
    const Reference expected = reference(text);
    FUZZ_CHECK(parsed.has_value() == expected.accepted);
    if (!parsed)
        return 0;
    FUZZ_CHECK(*parsed == expected.settings);
    FUZZ_CHECK(parsed->baudRate > 0);
    FUZZ_CHECK(parsed->dataBits >= 5 && parsed->dataBits <= 8);
    FUZZ_CHECK(LineSettings::parse(written(*parsed)) == parsed);
    return 0;
}
