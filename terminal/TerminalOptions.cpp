/*
 * Reads and writes each port's terminal options as settings keys, port 1 using the keys ending in
 * 1 and every other port those ending in 2. read starts from the struct's defaults and replaces a
 * field only when StoredValue accepts the stored value. write always stores pause and history, and
 * stores the other options only when they differ from `before`. The line monitor exists for port 1
 * alone, in both directions.
 */
#include "terminal/TerminalOptions.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/StoredValue.h"

#include <algorithm>

namespace {

const SettingKey& pauseKey(int port) {
    // Any port other than 1, such as 0 or 3, gets the port 2 key; the same holds for the four
    // functions below.
    return port == 1 ? Keys::PauseOnScroll1 : Keys::PauseOnScroll2;
}

const SettingKey& historyKey(int port) {
    return port == 1 ? Keys::HistoryLines1 : Keys::HistoryLines2;
}

const SettingKey& stampsKey(int port) {
    return port == 1 ? Keys::TimeStamps1 : Keys::TimeStamps2;
}

const SettingKey& sentKey(int port) {
    return port == 1 ? Keys::ShowSent1 : Keys::ShowSent2;
}

const SettingKey& copyKey(int port) {
    return port == 1 ? Keys::CopyStamps1 : Keys::CopyStamps2;
}

QString flag(bool on) {
    // Boolean options are stored as "1" or "0".
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TerminalOptions TerminalOptions::read(const SettingsFile& settings, int port) {
    TerminalOptions options;
    options.pauseOnScroll = StoredValue::check(settings, pauseKey(port));
    if (const auto lines = StoredValue::wholeNumber(settings.read(historyKey(port))))
        options.historyLines = std::clamp(*lines, kDefaultHistory, kMaxHistory);
    const auto stamps = StoredValue::wholeNumber(settings.read(stampsKey(port)));
    // Without this range check a stored 3 or -1 would become a Stamps value outside the enum;
    // instead stamps stays None.
    if (stamps && *stamps >= 0 && *stamps <= int(Stamps::SincePrevious))
        options.stamps = Stamps(*stamps);
    options.showSent = StoredValue::check(settings, sentKey(port));
    options.copyStamps = StoredValue::check(settings, copyKey(port));
    // Other ports always read false, even when the key is set.
    options.lineMonitor = port == 1 && StoredValue::check(settings, Keys::LineMonitor);
    return options;
}

void TerminalOptions::write(const SettingsFile& settings, int port,
                            const TerminalOptions& before) const {
    settings.write(pauseKey(port), flag(pauseOnScroll));
    settings.write(historyKey(port), QString::number(historyLines));
    if (stamps != before.stamps)
        settings.write(stampsKey(port), QString::number(int(stamps)));
    if (showSent != before.showSent)
        settings.write(sentKey(port), flag(showSent));
    if (copyStamps != before.copyStamps)
        settings.write(copyKey(port), flag(copyStamps));
    // Mirrors read: only port 1 ever stores the line monitor.
    if (port == 1 && lineMonitor != before.lineMonitor)
        settings.write(Keys::LineMonitor, flag(lineMonitor));
}
