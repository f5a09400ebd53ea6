#include "terminal/TerminalOptions.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/StoredValue.h"

#include <algorithm>

namespace {

const SettingKey& pauseKey(int port) {
    return port == 1 ? Keys::PauseOnScroll1 : Keys::PauseOnScroll2;
}

const SettingKey& historyKey(int port) {
    return port == 1 ? Keys::HistoryLines1 : Keys::HistoryLines2;
}

} // namespace

TerminalOptions TerminalOptions::read(const SettingsFile& settings, int port) {
    TerminalOptions options;
    options.pauseOnScroll = StoredValue::check(settings, pauseKey(port));
    if (const auto lines = StoredValue::wholeNumber(settings.read(historyKey(port))))
        options.historyLines = std::clamp(*lines, kDefaultHistory, kMaxHistory);
    return options;
}

void TerminalOptions::write(const SettingsFile& settings, int port) const {
    settings.write(pauseKey(port), pauseOnScroll ? QStringLiteral("1") : QStringLiteral("0"));
    settings.write(historyKey(port), QString::number(historyLines));
}
