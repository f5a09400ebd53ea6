#pragma once

#include "settings/StepTable.h"
#include "transmit/Generator.h"

#include <QObject>
#include <QTimer>

#include <array>

class ButSam;
class Com_bo;
class EntryField;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SendActions;
class SerialPort;
class SettingsFile;

// The controls of the byte-changing generator around its token store: the
// cycle switch and interval, the mode options, the five byte slots, and the
// tick that changes the ticked bytes, rebuilds the port-1 line and sends it.
class GeneratorControl : public QObject {
    Q_OBJECT
public:
    // One byte slot: its switch, its byte-position list and its byte field.
    struct SlotControls {
        QCheckBox* check;
        Com_bo* position;
        EntryField* byteField;
    };

    struct Controls {
        QCheckBox* Check7; // cycle switch
        Com_bo* Com_bo4;   // interval
        QLabel* lbl_counts5;
        std::array<QRadioButton*, 3> Opt2; // increment, decrement, random
        std::array<SlotControls, Generator::kSlotCount> byteSlots;
        EntryField* Text2; // port 1's send line
        QLineEdit* Text5;  // hidden, where the new line is put together
        ButSam* ButSam7;   // paste
        ButSam* Command1;  // "Отправить"
    };

    GeneratorControl(const Controls& controls, const SettingsFile& settings, SerialPort& port1,
                     SendActions& send);

    const QTimer& cycleTimer() const { return Timer4; }
    const Generator& generator() const { return generator_; }

    // The interval and byte-position lists with their stored entries, and the
    // mode.
    void addRestoreSteps(RestoreTable& table);

    // Splits Text2 into the token store and shows each slot's byte.
    void SplitSendLine();
    void Timer4_Timer();

private:
    void Check7_Click();
    void Com_bo4_Click();
    void modeChosen(int option);
    void positionChosen(int slot);
    void readControlsIntoGenerator();
    void showSlotBytes();

    Controls c_;
    const SettingsFile& settings_;
    SerialPort& port1_;
    SendActions& send_;
    Generator generator_;
    QTimer Timer4;
};
