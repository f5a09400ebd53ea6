#pragma once

class DisplayModeChoice;
class ModemLinesView;
struct TwipsRect;
struct WindowAreas;
struct WindowContext;

// Brings the window back as it was left: the rest of the load step before the
// window is shown, the restore sequence of the deferred start, and the saving
// of the settings that are not written when they change.
namespace SettingsRestore {

// Indicators idle, display flags, the macros toggle bar.
void restAfterLoad(WindowContext& ctx, ModemLinesView& modemLines, DisplayModeChoice& displayMode);

// Fills every list and applies every stored setting to its control as the
// user's own choice, so that each control's handler runs only where the value
// really changes; then sets again what the handlers may have left otherwise.
// Each area does its own part, in the steps' order.
void restoreSequence(WindowAreas& areas);

// Writes the settings kept only at close, after the ports are closed; outer is
// the window's geometry to store in section FORM.
void saveAtClose(WindowContext& ctx, WindowAreas& areas, const TwipsRect& outer);

} // namespace SettingsRestore
