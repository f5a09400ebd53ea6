#pragma once

#include "transmit/RandomSequence.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// How the ticked bytes change at each generator tick.
enum class GeneratorMode { None, Increment, Decrement, Random };

// The byte-changing generator without its controls: the token store of the
// port-1 send line, the five byte slots and the change made at each tick. The
// window owns the timer, the check boxes and lists, and the sending.
class Generator {
public:
    static constexpr int kSlotCount = 5;
    // The position lists offer 1 to 40; anything beyond this is no position.
    static constexpr int kMaxSlotPosition = 1000;

    // Cuts the send line into tokens, the characters at positions 1, 4, 7, ...
    // and the one after each (the last token may be one character); the
    // character between two tokens is skipped whatever it is. Cells beyond the
    // new line keep what a longer line left there. Then every slot with a
    // position shows the token at its position.
    void SplitSendLine(const QString& sendLine);
    int GenByteCount() const { return genByteCount_; }
    // The token store cell at a position counted from 1; empty if no line ever
    // reached it.
    QString GenBytes(int position) const;

    // Slots are numbered 0 to kSlotCount - 1. A slot without a position (its
    // list has no choice) does nothing; choosing one shows the token there.
    void setSlotTicked(int slot, bool ticked);
    void setSlotPosition(int slot, std::optional<int> position);
    bool slotTicked(int slot) const;
    std::optional<int> slotPosition(int slot) const;
    // The text of the slot's byte field.
    QString slotByteText(int slot) const;
    bool anySlotTicked() const;

    void setMode(GeneratorMode mode) { mode_ = mode; }
    GeneratorMode mode() const { return mode_; }

    // Changes the token of every ticked slot, slots in order: increment and
    // decrement wrap within one byte (FF to 00, 00 to FF), random gives 0 to 254.
    // A slot whose token is not upper-case hex is skipped. A slot beyond the line
    // changes its cell and field but not the line. Returns the send line rebuilt
    // from the tokens with single spaces when a slot is ticked and the line has
    // a token; otherwise nullopt and the send line stays as it is.
    std::optional<QString> tick();

private:
    struct Slot {
        bool ticked = false;
        std::optional<int> position;
        QString byteText;
    };

    bool isSlot(int slot) const { return slot >= 0 && slot < kSlotCount; }
    std::optional<int> changedValue(const QString& token);
    void setCell(int position, const QString& token);
    void showTokenIn(Slot& slot) const;

    // Cell i holds the token at position i + 1. The store grows with the longest
    // line seen, so no part of a long line is ever lost.
    QStringList genBytes_;
    int genByteCount_ = 0;
    std::array<Slot, kSlotCount> slots_;
    GeneratorMode mode_ = GeneratorMode::None;
    RandomSequence random_;
};
