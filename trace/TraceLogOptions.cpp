/*
 * Reads and writes a port's TraceLogOptions in the settings file under that port's four keys. The
 * port number picks the keys, read turns the stored text into options with defaults and a clamped
 * size, and write stores every field back as text.
 */
#include "trace/TraceLogOptions.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/StoredValue.h"

#include <QDir>

#include <algorithm>

namespace {

struct PortKeys {
    const SettingKey& on;
    const SettingKey& folder;
    const SettingKey& rollover;
    const SettingKey& raw;
};

// Port 1 gets its own keys; any other number gets port 2's.
PortKeys keys(int port) {
    if (port == 1)
        return {Keys::TraceLog1, Keys::TraceFolder1, Keys::TraceRolloverMb1,
                Keys::TraceRawReceived1};
    return {Keys::TraceLog2, Keys::TraceFolder2, Keys::TraceRolloverMb2, Keys::TraceRawReceived2};
}

// A check is stored as "1" or "0".
QString check(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString TraceLogOptions::folderIn(const QString& programFolder) const {
    if (!folder.isEmpty())
        return folder;
    return QDir(programFolder).filePath(DefaultFolderName);
}

TraceLogOptions TraceLogOptions::read(const SettingsFile& settings, int port) {
    const PortKeys k = keys(port);
    TraceLogOptions options;
    options.on = StoredValue::check(settings, k.on);
    // Trimmed so that a value of blanks alone counts as empty, the default folder.
    options.folder = settings.read(k.folder).trimmed();
    // A missing or non-numeric size leaves kDefaultRolloverMb; a number outside the range is
    // pulled in, so 5000 gives 2000 and 0 gives 1.
    if (const auto mb = StoredValue::wholeNumber(settings.read(k.rollover)))
        options.rolloverMb = std::clamp(*mb, kMinRolloverMb, kMaxRolloverMb);
    options.rawReceived = StoredValue::check(settings, k.raw);
    return options;
}

void TraceLogOptions::write(const SettingsFile& settings, int port) const {
    const PortKeys k = keys(port);
    settings.write(k.on, check(on));
    settings.write(k.folder, folder);
    settings.write(k.rollover, QString::number(rolloverMb));
    settings.write(k.raw, check(rawReceived));
}
