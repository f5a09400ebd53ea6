#pragma once

class SettingsFile;

// How a port's terminal keeps what it shows: whether scrolling up pauses it,
// and how many lines it keeps.
struct TerminalOptions {
    static constexpr int kDefaultHistory = 550;
    static constexpr int kMaxHistory = 1'000'000;

    bool pauseOnScroll = true;
    int historyLines = kDefaultHistory;

    bool operator==(const TerminalOptions&) const = default;

    // The port's stored options; a missing or damaged value gives its default,
    // a history outside kDefaultHistory..kMaxHistory the nearest of the two.
    static TerminalOptions read(const SettingsFile& settings, int port);
    void write(const SettingsFile& settings, int port) const;
};
