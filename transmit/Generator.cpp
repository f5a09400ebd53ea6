/*
 * Keeps a growing store of two-character tokens cut from the port-1 send line, five slots that
 * each point at one token position, and the change applied to the ticked slots at each tick.
 * SplitSendLine writes the tokens into cells and refreshes the byte text of every slot that has a
 * position. tick rewrites each ticked slot's cell through changedValue, joins the first
 * genByteCount_ cells into a new line and splits that line again, which also refreshes the slots
 * that did not change. Cells are reached by 1-based position through setCell, which grows the
 * store, and GenBytes.
 */
#include "transmit/Generator.h"

#include "codecs/HexCodec.h"

namespace {

constexpr int kTokenStep = 3;
constexpr int kByteValues = 256;
// Random bytes are 0 to 254: FF never occurs.
constexpr int kRandomValues = 255;

// Pads to two upper-case hex digits, for example 10 gives "0A" and 255 gives "FF".
QString twoHexDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

void Generator::SplitSendLine(const QString& sendLine) {
    int count = 0;
    // Example: "0A 1B 2" gives p = 0, 3, 6 and the tokens "0A", "1B" and "2" at positions 1 to 3,
    // so count ends at 3.
    for (qsizetype p = 0; p < sendLine.size(); p += kTokenStep)
        setCell(++count, sendLine.mid(p, 2));
    // Only the new line's tokens are counted, even when cells left by a longer line remain beyond
    // them; tick joins just these.
    genByteCount_ = count;
    for (Slot& slot : slots_)
        showTokenIn(slot);
}

QString Generator::GenBytes(int position) const {
    if (position < 1 || position > genBytes_.size())
        return {};
    return genBytes_.at(position - 1);
}

void Generator::setSlotTicked(int slot, bool ticked) {
    if (isSlot(slot))
        slots_[slot].ticked = ticked;
}

void Generator::setSlotPosition(int slot, std::optional<int> position) {
    if (!isSlot(slot))
        return;
    // Zero, negative and too large positions all become no position, so the slot stays inert.
    const bool valid = position && *position >= 1 && *position <= kMaxSlotPosition;
    slots_[slot].position = valid ? position : std::nullopt;
    showTokenIn(slots_[slot]);
}

bool Generator::slotTicked(int slot) const {
    return isSlot(slot) && slots_[slot].ticked;
}

std::optional<int> Generator::slotPosition(int slot) const {
    return isSlot(slot) ? slots_[slot].position : std::nullopt;
}

QString Generator::slotByteText(int slot) const {
    return isSlot(slot) ? slots_[slot].byteText : QString();
}

bool Generator::anySlotTicked() const {
    for (const Slot& slot : slots_) {
        if (slot.ticked)
            return true;
    }
    return false;
}

std::optional<QString> Generator::tick() {
    for (Slot& slot : slots_) {
        if (!slot.ticked || !slot.position)
            continue;
        const std::optional<int> value = changedValue(GenBytes(*slot.position));
        if (!value)
            continue;
        // Worked out from the token and kept within one byte, so that two slots
        // on one position count twice instead of producing a three-digit token.
        slot.byteText = twoHexDigits(*value);
        // setCell grows the store when the position lies beyond the line; such a cell is outside
        // the first genByteCount_ cells and so stays out of the rebuilt line.
        setCell(*slot.position, slot.byteText);
    }
    if (!anySlotTicked() || genByteCount_ == 0)
        return std::nullopt;
    const QString line = genBytes_.mid(0, genByteCount_).join(QLatin1Char(' '));
    SplitSendLine(line);
    return line;
}

std::optional<int> Generator::changedValue(const QString& token) {
    switch (mode_) {
    case GeneratorMode::None:
        return std::nullopt;
    case GeneratorMode::Random:
        // Advances the random sequence once for each ticked slot that has a position, giving 0 to
        // 254.
        return random_.nextBelow(kRandomValues);
    case GeneratorMode::Increment:
    case GeneratorMode::Decrement:
        break;
    }
    const std::optional<QString> decimal = HexToDec(token);
    if (!decimal)
        return std::nullopt;
    // Adding 255 modulo 256 is a step down: "00" gives 255, shown as "FF", and "FF" incremented
    // gives 256 % 256 = 0, shown as "00".
    const int step = mode_ == GeneratorMode::Increment ? 1 : kByteValues - 1;
    return (decimal->toInt() + step) % kByteValues;
}

void Generator::setCell(int position, const QString& token) {
    // Gaps before the position are filled with empty cells; every caller passes a position of 1 or
    // more.
    while (genBytes_.size() < position)
        genBytes_.append(QString());
    genBytes_[position - 1] = token;
}

void Generator::showTokenIn(Slot& slot) const {
    if (slot.position)
        slot.byteText = GenBytes(*slot.position);
}
