#pragma once

#include "transmit/window/RefusedLines.h"

#include <QObject>

#include <functional>

class EntryBase;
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
    // What became of a line. A refused line sent nothing: it holds a
    // character the code page lacks, or the device has not taken enough of
    // what was sent before.
    enum class Outcome { Sent, Empty, Refused };

    explicit SendActions(WindowContext& ctx);

    // Port 1: the line in upper case (its change handler runs), then sent.
    // Runs also while Command1 is disabled, for the generator.
    Outcome port1SendAction();
    // Port 2: a non-empty line resets the packet counters and is sent as it is.
    Outcome port2SendAction();

    // Send txt_input on port 1 and txt_input2 on port 2 in the port's view;
    // `source` is the field the text comes from, where a refusal is shown.
    Outcome Get_COM(EntryBase& source);
    Outcome Get_COM2(EntryBase& source);

    const RefusedLines& refusedLines() const { return refused_; }

    // Set by the port-2 packet end: sets its packet and byte counters to 0.
    std::function<void()> resetPacketCounters;

private:
    Outcome taken(EntryBase& source, bool sent);
    static void paste(EntryField& line);
    void storeCheck(QCheckBox& box, const SettingKey& key);

    WindowContext& ctx_;
    RefusedLines refused_;
};
