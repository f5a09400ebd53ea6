/*
 * Connects the generator's window controls to a Generator and drives its cycle. Each action first
 * copies the mode options, slot switches and chosen positions into the Generator through
 * readControlsIntoGenerator. It then splits or ticks, and copies the slots' byte texts back with
 * showSlotBytes. A Timer4 tick rewrites Text2 from the changed tokens, which splits the line again
 * through Text2's change signal, and then runs the port-1 send action. Check7 starts and stops the
 * cycle and locks Text2, paste and the send button while it runs; list and option choices go to
 * the settings file.
 */
#include "transmit/window/GeneratorControl.h"

#include "controls/CounterCaption.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "serial/SerialPort.h"
#include "settings/SettingsFile.h"
#include "settings/widgets/StoredChoice.h"
#include "transmit/window/SendActions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Index i here matches Opt2[i] and the option number stored under NewByteNum: 0 increment, 1
// decrement, 2 random.
constexpr std::array<GeneratorMode, 3> optionModes{GeneratorMode::Increment,
                                                   GeneratorMode::Decrement, GeneratorMode::Random};

std::optional<int> chosenPosition(const Com_bo& list) {
    // No selection or text that is not a number gives no position, which leaves the slot inert.
    if (list.ListIndex() < 0)
        return std::nullopt;
    bool ok = false;
    const int position = list.Text().toInt(&ok);
    return ok ? std::optional<int>(position) : std::nullopt;
}

} // namespace

GeneratorControl::GeneratorControl(const Controls& controls, const SettingsFile& settings,
                                   SerialPort& port1, SendActions& send)
    : c_(controls), settings_(settings), port1_(port1), send_(send) {
    // Precise and periodic: ticks keep their rhythm and lateness does not add up.
    Timer4.setTimerType(Qt::PreciseTimer);
    Timer4.setInterval(0);
    connect(&Timer4, &QTimer::timeout, this, &GeneratorControl::Timer4_Timer);
    connect(c_.Check7, &QCheckBox::toggled, this, &GeneratorControl::Check7_Click);
    connect(c_.Com_bo4, &Com_bo::Click, this, &GeneratorControl::Com_bo4_Click);
    for (int option = 0; option < int(optionModes.size()); ++option) {
        connect(c_.Opt2[option], &QRadioButton::toggled, this, [this, option](bool on) {
            if (on)
                modeChosen(option);
        });
    }
    for (int slot = 0; slot < Generator::kSlotCount; ++slot) {
        connect(c_.byteSlots[slot].position, &Com_bo::Click, this,
                [this, slot] { positionChosen(slot); });
    }
    // Every edit of the port-1 line, typed or set by a tick, refills the token store.
    connect(c_.Text2, &EntryField::Change, this, &GeneratorControl::SplitSendLine);
}

void GeneratorControl::SplitSendLine() {
    // Controls are read first, so a position chosen in a list is already in the Generator when its
    // token is shown.
    readControlsIntoGenerator();
    generator_.SplitSendLine(c_.Text2->Text());
    showSlotBytes();
}

void GeneratorControl::Timer4_Timer() {
    readControlsIntoGenerator();
    // Text5 ends up empty when tick gives no line, and otherwise holds the new line with a
    // trailing space.
    c_.Text5->clear();
    if (const std::optional<QString> line = generator_.tick()) {
        c_.Text5->setText(*line + QLatin1Char(' '));
        // Runs SplitSendLine again through the line's change handler.
        c_.Text2->setText(*line);
    }
    // Also shows fields of slots beyond the line, whose changed bytes exist only in the store.
    showSlotBytes();
    // The line goes out even while Command1 is disabled by the running cycle.
    // A refused line never left: it is not counted.
    if (send_.port1SendAction() != SendActions::Outcome::Refused)
        c_.lbl_counts5->setText(raisedCounterCaption(c_.lbl_counts5->text()));
}

void GeneratorControl::Check7_Click() {
    const bool running = c_.Check7->isChecked();
    if (running) {
        // The count restarts at 0 each time the cycle is switched on.
        c_.lbl_counts5->setText(QStringLiteral("0"));
        // Without an interval chosen the cycle never ticks.
        if (Timer4.interval() > 0)
            Timer4.start();
    } else {
        Timer4.stop();
    }
    c_.Text2->setEnabled(!running);
    // When the cycle stops, paste and send come back only while port 1 is open.
    const bool buttonsUsable = !running && port1_.portOpen();
    c_.ButSam7->setEnabled(buttonsUsable);
    c_.Command1->setEnabled(buttonsUsable);
}

void GeneratorControl::Com_bo4_Click() {
    const int index = c_.Com_bo4->ListIndex();
    if (index < 0)
        return;
    settings_.write(Keys::TimeTim4, QString::number(index));
    bool ok = false;
    const int ms = c_.Com_bo4->Text().toInt(&ok);
    if (!ok || ms <= 0)
        return;
    Timer4.setInterval(ms);
    // A running timer keeps running with the new interval; a stopped one starts only with Check7
    // ticked.
    if (!Timer4.isActive() && c_.Check7->isChecked())
        Timer4.start();
}

void GeneratorControl::modeChosen(int option) {
    settings_.write(Keys::NewByteNum, QString::number(option));
}

void GeneratorControl::positionChosen(int slot) {
    // Splitting reads the new position in and shows the token there at once, before the index is
    // stored.
    SplitSendLine();
    const int index = c_.byteSlots[slot].position->ListIndex();
    if (index >= 0)
        settings_.write(Keys::GeneratorBytes[slot], QString::number(index));
}

void GeneratorControl::readControlsIntoGenerator() {
    GeneratorMode mode = GeneratorMode::None;
    // With no option checked the mode is None and ticks change nothing; if more than one is
    // checked, the later option wins.
    for (std::size_t option = 0; option < optionModes.size(); ++option) {
        if (c_.Opt2[option]->isChecked())
            mode = optionModes[option];
    }
    generator_.setMode(mode);
    for (int slot = 0; slot < Generator::kSlotCount; ++slot) {
        generator_.setSlotTicked(slot, c_.byteSlots[slot].check->isChecked());
        // Only a changed position is passed on: setting it shows the stored
        // token again, which would hide a field changed beyond the line.
        const std::optional<int> position = chosenPosition(*c_.byteSlots[slot].position);
        // An unchanged list leaves the slot alone, so a byte text set by tick for a position
        // beyond the line survives.
        if (position != generator_.slotPosition(slot))
            generator_.setSlotPosition(slot, position);
    }
}

void GeneratorControl::showSlotBytes() {
    for (int slot = 0; slot < Generator::kSlotCount; ++slot) {
        // Slots without a position keep whatever their field shows.
        if (generator_.slotPosition(slot))
            c_.byteSlots[slot].byteField->setText(generator_.slotByteText(slot));
    }
}

void GeneratorControl::addRestoreSteps(RestoreTable& table) {
    using namespace StoredChoice;
    // Positions 1 to 40, well within kMaxSlotPosition.
    table.add(RestoreStep::BytePositionLists, [this] {
        for (const SlotControls& slot : c_.byteSlots)
            fillNumbers(slot.position, 1, 40, 1);
    });
    table.add(RestoreStep::IntervalLists, [this] { fillNumbers(c_.Com_bo4, 100, 1000, 100); });
    table.add(RestoreStep::StoredListEntries, [this] {
        selectStoredEntry(c_.Com_bo4, settings_, Keys::TimeTim4);
        for (int slot = 0; slot < Generator::kSlotCount; ++slot)
            selectStoredEntry(c_.byteSlots[slot].position, settings_, Keys::GeneratorBytes[slot]);
    });
    table.add(RestoreStep::ModeOptions,
              [this] { chooseStoredOption(c_.Opt2, settings_, Keys::NewByteNum); });
}
