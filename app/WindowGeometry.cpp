/*
 * Loads and saves the window's outer rectangle in twips as four settings, and converts between
 * that rectangle and pixels. current keeps each shown twips value whenever the frame's pixels
 * still equal its conversion, so an unchanged window writes back exactly the numbers it read.
 */
#include "app/WindowGeometry.h"

#include "controls/widgets/Twips.h"
#include "settings/SettingKeys.h"

#include <QWidget>

namespace {

double readNumber(const SettingsFile& settings, const SettingKey& key) {
    bool ok = false;
    // Text that is not a number after trimming, or that parses to infinity or NaN, falls back to
    // the key's default text parsed as a number.
    const double value = settings.read(key).trimmed().toDouble(&ok);
    if (ok && qIsFinite(value))
        return value;
    return QString::fromLatin1(key.defaultValue).toDouble();
}

QString number(double twips) {
    // 'g' with 15 significant digits drops trailing zeros, so 13395 is written as 13395 and a
    // fractional twips value keeps its digits.
    return QString::number(twips, 'g', 15);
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

void save(const SettingsFile& settings, const TwipsRect& rect) {
    settings.write(Keys::FormHeight, number(rect.height));
    settings.write(Keys::FormWidth, number(rect.width));
    settings.write(Keys::FormTop, number(rect.top));
    settings.write(Keys::FormLeft, number(rect.left));
}

TwipsRect current(const QWidget& window, const TwipsRect& shown, bool positionKnown) {
    const QRect outer = window.frameGeometry();
    const auto twips = [&](int px, double shownTwips) {
        // For example, on a screen where 8100 twips come to 540 pixels, a frame still 540 pixels
        // high yields 8100 again rather than a value converted back from the pixels.
        return px == Twips::toPixels(shownTwips, window) ? shownTwips
                                                         : Twips::fromPixels(px, window);
    };
    TwipsRect r;
    r.height = twips(outer.height(), shown.height);
    r.width = twips(outer.width(), shown.width);
    // Without a known position the frame's top and left are not read, and the shown values pass
    // through unchanged.
    r.top = positionKnown ? twips(outer.top(), shown.top) : shown.top;
    r.left = positionKnown ? twips(outer.left(), shown.left) : shown.left;
    return r;
}

QRect toPixels(const TwipsRect& rect, const QWidget& window) {
    return QRect(Twips::toPixels(rect.left, window), Twips::toPixels(rect.top, window),
                 Twips::toPixels(rect.width, window), Twips::toPixels(rect.height, window));
}

} // namespace WindowGeometry
