#pragma once

#include <QObject>

#include <functional>

class EntryField;
class QCheckBox;
struct SettingKey;
struct WindowContext;

// The two send lines: "Отправить", paste and "+CHR(13)" of each port, and the
// senders Get_COM and Get_COM2 that macros, cyclic sending and the generator
// end in as well.
class SendActions : public QObject {
    Q_OBJECT
public:
    explicit SendActions(WindowContext& ctx);

    // Port 1: the line in upper case (its change handler runs), then sent.
    // Runs also while Command1 is disabled, for the generator.
    void port1SendAction();
    // Port 2: a non-empty line resets the packet counters and is sent as it is.
    void port2SendAction();

    // Send txt_input on port 1 and txt_input2 on port 2 in the port's view.
    void Get_COM();
    void Get_COM2();

    // Set by the port-2 packet end: sets its packet and byte counters to 0.
    std::function<void()> resetPacketCounters;

private:
    static void paste(EntryField& line);
    void storeCheck(QCheckBox& box, const SettingKey& key);

    WindowContext& ctx_;
};
