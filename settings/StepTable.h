#pragma once

#include <QList>

#include <functional>
#include <utility>

// Bringing the window back at start and saving its settings at close are
// numbered steps in a fixed order. Each area of the window adds what it does
// at a step; running the table runs the steps in order and, within a step, the
// areas in the order they were added.
template <class Step> class StepTable {
public:
    void add(Step step, std::function<void()> action) {
        entries_.append({step, std::move(action)});
    }

    void run() const {
        for (int step = 0; step < int(Step::Count); ++step) {
            for (const auto& [entryStep, action] : entries_) {
                if (int(entryStep) == step)
                    action();
            }
        }
    }

private:
    QList<std::pair<Step, std::function<void()>>> entries_;
};

// The restore sequence of the deferred start.
enum class RestoreStep {
    PortLists,
    BytePositionLists,
    FontSizeLists,
    SendLines,
    PacketTimeLists,
    IntervalLists,
    StoredListEntries,
    Port2View,
    ModeOptions,
    Speeds,
    CheckBoxes,
    PatternFields,
    DataBits,
    StopBits,
    PortOptions,
    DisplayMode,
    DisplayModeShown,
    Macros,
    MacroNameTimer,
    Notices,
    Fonts,
    GraphGrid,
    Resets,
    PortChoices,
    Count
};

// The settings saved at close, after the ports are closed.
enum class SaveStep { SendLines, PatternFields, Geometry, Fonts, PortChoices, Macros, Count };

using RestoreTable = StepTable<RestoreStep>;
using SaveTable = StepTable<SaveStep>;
