#include "app/WindowGeometry.h"

#include "app/Twips.h"
#include "settings/SettingKeys.h"

#include <QWidget>

namespace {

double readNumber(const SettingsFile& settings, const SettingKey& key) {
    bool ok = false;
    const double value = settings.read(key).trimmed().toDouble(&ok);
    if (ok && qIsFinite(value))
        return value;
    return QString::fromLatin1(key.defaultValue).toDouble();
}

} // namespace

namespace WindowGeometry {

TwipsRect load(const SettingsFile& settings) {
    TwipsRect r;
    r.height = readNumber(settings, Keys::FormHeight);
    r.width = readNumber(settings, Keys::FormWidth);
    r.top = readNumber(settings, Keys::FormTop);
    r.left = readNumber(settings, Keys::FormLeft);
    return r;
}

void save(const SettingsFile& settings, const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const auto twips = [&](int px) { return QString::number(Twips::fromPixels(px, window)); };
    settings.write(Keys::FormHeight, twips(outer.height()));
    settings.write(Keys::FormWidth, twips(outer.width()));
    settings.write(Keys::FormTop, twips(outer.top()));
    settings.write(Keys::FormLeft, twips(outer.left()));
}

QRect toPixels(const TwipsRect& rect, const QWidget& window) {
    return QRect(Twips::toPixels(rect.left, window), Twips::toPixels(rect.top, window),
                 Twips::toPixels(rect.width, window), Twips::toPixels(rect.height, window));
}

} // namespace WindowGeometry
