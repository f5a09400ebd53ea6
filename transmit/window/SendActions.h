#pragma once

#include "settings/StepTable.h"
#include "transmit/LineSender.h"
#include "transmit/window/RefusedLines.h"

#include <QObject>

class ButSam;
class EntryBase;
class EntryField;
class ErrorLog;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class SerialPort;
class SettingsFile;
struct SettingKey;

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

    struct Controls {
        EntryField* Text2;    // port 1's send line
        EntryField* Text4;    // port 2's send line
        ButSam* Command1;     // "Отправить" of port 1
        ButSam* ButSam6;      // "Отправить" of port 2
        ButSam* ButSam7;      // paste into Text2
        ButSam* ButSam8;      // paste into Text4
        QCheckBox* Check1;    // "+CHR(13)" of port 1, CR LF after the line
        QCheckBox* Check2;    // "+CHR(13)" of port 2, CR after the line
        QLineEdit* txt_input; // hidden send buffers
        QLineEdit* txt_input2;
        QRadioButton* hexView1; // params(0), the HEX view of port 1
        QRadioButton* hexView2; // params2(0)
    };

    SendActions(const Controls& controls, SerialPort& MSComm1, SerialPort& MSComm2,
                const SettingsFile& settings, const ErrorLog& log);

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

    // The check port 1 or 2 appends to what these senders send from now on.
    void setAddedCheck(int port, const AddedCheck& added);

    // The send lines and the "+CHR(13)" boxes.
    void addRestoreSteps(RestoreTable& table);
    void addSaveSteps(SaveTable& table);

Q_SIGNALS:
    // A line is about to go on port 2: its packet counters start again.
    void packetCountersResetAsked();

private:
    Outcome taken(EntryBase& source, bool sent);
    static void paste(EntryField& line);
    void storeCheck(QCheckBox& box, const SettingKey& key);

    Controls c_;
    SerialPort& MSComm1_;
    SerialPort& MSComm2_;
    const SettingsFile& settings_;
    const ErrorLog& log_;
    RefusedLines refused_;
    AddedCheck added1_;
    AddedCheck added2_;
};
