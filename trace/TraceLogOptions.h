#pragma once

#include <QString>

class SettingsFile;

// A port's running log: whether it runs from the open to the close, where its
// files go, the size at which a new file starts and whether the received bytes
// also go to a file of their own.
struct TraceLogOptions {
    static constexpr int kMinRolloverMb = 1;
    static constexpr int kMaxRolloverMb = 2000;
    static constexpr int kDefaultRolloverMb = 100;
    // The subfolder of the program folder that holds the logs by default.
    static inline const QString DefaultFolderName = QStringLiteral("logs");

    bool on = false;
    QString folder; // empty: DefaultFolderName in the program folder
    int rolloverMb = kDefaultRolloverMb;
    bool rawReceived = false;

    bool operator==(const TraceLogOptions&) const = default;

    // The folder the files go to for a program in programFolder.
    QString folderIn(const QString& programFolder) const;

    // The port's stored options; a missing or damaged value gives its default,
    // a size outside kMinRolloverMb..kMaxRolloverMb the nearest of the two.
    static TraceLogOptions read(const SettingsFile& settings, int port);
    void write(const SettingsFile& settings, int port) const;
};
