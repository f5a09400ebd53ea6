#pragma once

class SettingsFile;

// How a port's terminal keeps what it shows: whether scrolling up pauses it,
// how many lines it keeps, the time stamps beside its lines, whether it shows
// what the port sends and (port 1) the other port's received bytes.
struct TerminalOptions {
    static constexpr int kDefaultHistory = 550;
    static constexpr int kMaxHistory = 1'000'000;

    enum class Stamps { None, TimeOfDay, SincePrevious };

    bool pauseOnScroll = true;
    int historyLines = kDefaultHistory;
    Stamps stamps = Stamps::None;
    bool showSent = false;
    bool copyStamps = false;
    bool lineMonitor = false;

    bool operator==(const TerminalOptions&) const = default;

    // The port's stored options; a missing or damaged value gives its default,
    // a history outside kDefaultHistory..kMaxHistory the nearest of the two.
    static TerminalOptions read(const SettingsFile& settings, int port);
    // Pause and history always; each other option only when it differs from
    // `before`, so that a file keeps lacking the options nobody changed.
    void write(const SettingsFile& settings, int port, const TerminalOptions& before) const;
};
