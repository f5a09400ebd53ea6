/*
 * Reads and writes one port's packet and frame-check options under that port's setting keys.
 * Reading takes each value on its own and falls back to a default for that value only. Writing
 * stores switches as "1" or "0" and numbers as decimal text.
 */
#include "serial/PortPacketOptions.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/StoredValue.h"

namespace {

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void writeChanged(const SettingsFile& settings, const SettingKey& key, const QString& value) {
    if (settings.read(key) != value)
        settings.write(key, value);
}

// The first byte the check covers, counted from 1 as the user sees it; a
// frame is at most a few hundred bytes, so the choice ends there.
constexpr int kLastCheckFrom = 256;

} // namespace

PortPacketOptions PortPacketOptions::read(const SettingsFile& settings, int port) {
    const Keys::PacketOptionKeys k = Keys::packetOptionKeys(port);
    PortPacketOptions o;
    o.packetEnd = StoredValue::index(settings, k.packetEnd, 2) == 1 ? PacketEnd::AfterSilence
                                                                    : PacketEnd::FromFirstByte;
    o.characterSilence = StoredValue::check(settings, k.charSilence);
    o.checkOn = StoredValue::check(settings, k.checkOn);
    o.check.algorithm =
        *checkAlgorithmAt(StoredValue::index(settings, k.checkType, kCheckAlgorithmCount));
    o.check.order = StoredValue::index(settings, k.checkOrder, 2) == 1 ? CheckByteOrder::HighFirst
                                                                       : CheckByteOrder::LowFirst;
    const int from = StoredValue::wholeNumber(settings.read(k.checkFrom)).value_or(1);
    // The stored start is counted from 1, while skipBytes counts from 0. A stored 5 gives
    // skipBytes 4. A stored 0, 300 or missing value gives 0, so the check covers the frame from
    // its first byte.
    o.check.skipBytes = from >= 1 && from <= kLastCheckFrom ? from - 1 : 0;
    o.checkAsciiLines = StoredValue::check(settings, k.checkAscii);
    o.toolsSeeGoodPacketsOnly = StoredValue::check(settings, k.checkGoodOnly);
    return o;
}

void PortPacketOptions::write(const SettingsFile& settings, int port) const {
    const Keys::PacketOptionKeys k = Keys::packetOptionKeys(port);
    // The packet end and byte order are written as a flag, which read takes back as index 1 for
    // AfterSilence or HighFirst and 0 otherwise.
    writeChanged(settings, k.packetEnd, flag(packetEnd == PacketEnd::AfterSilence));
    writeChanged(settings, k.charSilence, flag(characterSilence));
    writeChanged(settings, k.checkOn, flag(checkOn));
    writeChanged(settings, k.checkType, QString::number(int(check.algorithm)));
    writeChanged(settings, k.checkOrder, flag(check.order == CheckByteOrder::HighFirst));
    // Adding 1 undoes the subtraction in read, so skipBytes 4 is stored as "5" and comes back as
    // 4.
    writeChanged(settings, k.checkFrom, QString::number(check.skipBytes + 1));
    writeChanged(settings, k.checkAscii, flag(checkAsciiLines));
    writeChanged(settings, k.checkGoodOnly, flag(toolsSeeGoodPacketsOnly));
}
