#pragma once

#include <functional>

struct TwipsRect;
struct WindowContext;

// What restoring and saving settings needs from the areas of the window beyond
// their controls. Unset hooks are skipped.
struct RestoreHooks {
    std::function<void()> showLines1;               // ShowLines
    std::function<void()> showLines2;               // ShowLines2
    std::function<void(int)> setMacroCheckInterval; // Timer2 interval in ms
    std::function<void()> resetPacketCounters;      // PacketCount2, ByteCount2
    std::function<void()> resetGraphs;              // every GraphTrace to its start
    std::function<void(int)> setPort1FontSize;      // txtTerminal
    std::function<void(int)> setPort2FontSize;      // txtTerminal2 and List1
};

// Brings the window back as it was left: the rest of the load step before the
// window is shown, the restore sequence of the deferred start, and the saving
// of the settings that are not written when they change.
namespace SettingsRestore {

// Indicators idle, display flags, the macros toggle bar.
void restAfterLoad(WindowContext& ctx, const RestoreHooks& hooks);

// Fills every list and applies every stored setting to its control as the
// user's own choice, so that each control's handler runs only where the value
// really changes; then sets again what the handlers may have left otherwise.
void restoreSequence(WindowContext& ctx, const RestoreHooks& hooks);

// Writes the settings kept only at close, after the ports are closed; outer is
// the window's geometry to store in section FORM.
void saveAtClose(WindowContext& ctx, const TwipsRect& outer);

} // namespace SettingsRestore
