#pragma once

#include "transmit/Generator.h"

#include <QObject>
#include <QTimer>

#include <array>

class Com_bo;
class EntryField;
class QCheckBox;
class SendActions;
class SerialPort;
class SettingsFile;
struct MainControls;

// The controls of the byte-changing generator around its token store: the
// cycle switch and interval, the mode options, the five byte slots, and the
// tick that changes the ticked bytes, rebuilds the port-1 line and sends it.
class GeneratorControl : public QObject {
    Q_OBJECT
public:
    GeneratorControl(MainControls& controls, const SettingsFile& settings, SerialPort& port1,
                     SendActions& send);

    const QTimer& cycleTimer() const { return Timer4; }
    const Generator& generator() const { return generator_; }

    // Splits Text2 into the token store and shows each slot's byte.
    void SplitSendLine();
    void Timer4_Timer();

private:
    struct SlotControls {
        QCheckBox* check;
        Com_bo* position;
        EntryField* byteField;
    };

    void Check7_Click();
    void Com_bo4_Click();
    void modeChosen(int option);
    void positionChosen(int slot);
    void readControlsIntoGenerator();
    void showSlotBytes();

    MainControls& c_;
    const SettingsFile& settings_;
    SerialPort& port1_;
    SendActions& send_;
    std::array<SlotControls, Generator::kSlotCount> slots_;
    Generator generator_;
    QTimer Timer4;
};
