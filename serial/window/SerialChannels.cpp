/*
 * Builds and owns the serial-side helpers of both port columns and registers their restore and
 * save steps. The constructor gives each column's panel its own PortConnection, LineOptions,
 * PortScan and PortOptions, while both columns share one SameportNotice and one ModemLinesView.
 * Both scans ask the two connections which port numbers to keep, so a port waiting for its device
 * keeps its number across a rescan. Restore steps are added, keyed by RestoreStep, in this order:
 * port lists, line options with their texts, dialog options, notices, chosen ports. Saving stores
 * only the two chosen port names.
 */
#include "serial/window/SerialChannels.h"

#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/Twips.h"
#include "serial/PortLineTexts.h"
#include "serial/PortNames.h"
#include "serial/SerialPort.h"
#include "serial/window/PortConnection.h"
#include "serial/window/PortScan.h"
#include "serial/window/SameportNotice.h"
#include "settings/widgets/StoredChoice.h"

#include <QLabel>

using namespace StoredChoice;

namespace {

// "0" fails the > 0 test and " 9600" fails the blank test, whatever wholeNumber does with blanks.
bool isSpeed(const QString& text) {
    const auto n = StoredValue::wholeNumber(text);
    return n && *n > 0 && text.trimmed() == text;
}

bool isDataBits(const QString& text) {
    return text == QLatin1String("5") || text == QLatin1String("6") || text == QLatin1String("7") ||
           text == QLatin1String("8");
}

// Both "1.5" and "1,5" are accepted, so a value stored with either decimal separator restores.
bool isStopBits(const QString& text) {
    return text == QLatin1String("1") || text == QLatin1String("1.5") ||
           text == QLatin1String("1,5") || text == QLatin1String("2");
}

// One line setting of both ports as the restore brings it back.
struct StoredLineSetting {
    RestoreStep step;
    // Member pointers pick the same field out of each port's Buttons and PortLineTexts, so one
    // table row serves both ports.
    QList<QRadioButton*> LineOptions::Buttons::*options;
    QString PortLineTexts::*text;
    SettingKey optionKey1;
    SettingKey optionKey2;
    SettingKey textKey1;
    SettingKey textKey2;
    // Passed to storedOr as the check that a stored text must pass.
    bool (*valid)(const QString&);
};

const StoredLineSetting lineSettings[] = {
    {RestoreStep::Speeds, &LineOptions::Buttons::speed, &PortLineTexts::Speed, Keys::BaudNum,
     Keys::Baud2Num, Keys::BaudRate, Keys::Baud2Rate, isSpeed},
    {RestoreStep::DataBits, &LineOptions::Buttons::dataBits, &PortLineTexts::DataBits,
     Keys::BitsNum, Keys::Bits2Num, Keys::BitsBit, Keys::Bits2Bit, isDataBits},
    {RestoreStep::StopBits, &LineOptions::Buttons::stopBits, &PortLineTexts::StopBits,
     Keys::StopBitsNum, Keys::StopBits2Num, Keys::StopBitsStBit, Keys::StopBits2StBit, isStopBits},
};

} // namespace

SerialChannels::SerialChannels(const Controls& c, const SettingsFile& settings, const ErrorLog& log,
                               const QString& portsIniPath)
    : c_(c), settings_(settings), portsIniPath_(portsIniPath) {
    // One notice object serves both connections, so both labels share one hide timer.
    notice_ = std::make_unique<SameportNotice>(c.panel2.sameportNotice, c.panel1.sameportNotice);
    connection1_ = std::make_unique<PortConnection>(c.panel1, log, *notice_);
    connection2_ = std::make_unique<PortConnection>(c.panel2, log, *notice_);
    options1_.reset(
        LineOptions::port1(c.options1, c.panel1.line, settings, *connection1_, nullptr));
    options2_.reset(
        LineOptions::port2(c.options2, c.panel2.line, settings, *connection2_, nullptr));
    scan1_ = std::make_unique<PortScan>(c.panel1.list, c.Command0, portsIniPath);
    scan2_ = std::make_unique<PortScan>(c.panel2.list, c.ButSam1, portsIniPath);
    modemLines_ = std::make_unique<ModemLinesView>(c.leds1, c.leds2, c.pictures, c.panel1.port,
                                                   c.panel2.port);
    // A port waiting for its device keeps its number.
    const auto waitingNumbers = [this] {
        QList<int> numbers;
        if (connection1_->waiting())
            numbers.append(c_.panel1.port.commPort());
        if (connection2_->waiting())
            numbers.append(c_.panel2.port.commPort());
        return numbers;
    };
    scan1_->setKeptNumbers(waitingNumbers);
    scan2_->setKeptNumbers(waitingNumbers);
    // Each dialog gets its own port's panel, connection and line options; the two key sets differ
    // only in section name.
    portOptions1_ = std::make_unique<PortOptions>(
        c.optionsDialog1,
        PortOptions::StoredKeys{Keys::PortOptionsSpeed, Keys::PortOptionsParity,
                                Keys::PortOptionsFlow},
        c.panel1, settings, log, *connection1_, *options1_);
    portOptions2_ = std::make_unique<PortOptions>(
        c.optionsDialog2,
        PortOptions::StoredKeys{Keys::PortOptions2Speed, Keys::PortOptions2Parity,
                                Keys::PortOptions2Flow},
        c.panel2, settings, log, *connection2_, *options2_);
    // A rescan is a user action on the panel: it ends a wait for a lost device.
    QObject::connect(c.Command0, &ButSam::Click, connection1_.get(), &PortConnection::endWaiting);
    QObject::connect(c.ButSam1, &ButSam::Click, connection2_.get(), &PortConnection::endWaiting);
}

// Defined here, where the owned types are complete, so the unique_ptr members can be destroyed.
SerialChannels::~SerialChannels() = default;

void SerialChannels::addRestoreSteps(RestoreTable& table) {
    table.add(RestoreStep::PortLists, [this] {
        // Devices plugged in since the last start get their names first.
        const QStringList present = PortNames(portsIniPath_).scan();
        for (const QString& name : present)
            c_.panel1.list->AddItem(name);
        for (const QString& name : present)
            c_.panel2.list->AddItem(name);
    });
    // Both ports' options first, then their texts.
    for (const StoredLineSetting& setting : lineSettings) {
        // Each step captures its own copy of the table row.
        table.add(setting.step, [this, setting] {
            // For each row the option buttons of both ports are chosen first; then each port's
            // current text is passed to storedOr as the fallback, together with the row's check.
            chooseStoredOption(c_.options1.*setting.options, settings_, setting.optionKey1);
            chooseStoredOption(c_.options2.*setting.options, settings_, setting.optionKey2);
            QString& text1 = c_.panel1.line.*setting.text;
            QString& text2 = c_.panel2.line.*setting.text;
            text1 = storedOr(settings_, setting.textKey1, text1, setting.valid);
            text2 = storedOr(settings_, setting.textKey2, text2, setting.valid);
        });
    }
    portOptions1_->addRestoreSteps(table);
    portOptions2_->addRestoreSteps(table);
    // Each label is placed 60 by 600 twips from its parent's corner, converted for that label, and
    // stays hidden until a same-port attempt shows it.
    table.add(RestoreStep::Notices, [this] {
        for (QLabel* notice : {c_.panel2.sameportNotice, c_.panel1.sameportNotice}) {
            notice->move(Twips::toPixels(60, *notice), Twips::toPixels(600, *notice));
            notice->hide();
        }
    });
    // A port no longer present leaves its list without a choice.
    table.add(RestoreStep::PortChoices, [this] {
        c_.panel1.list->setText(settings_.read(Keys::ComPort));
        c_.panel2.list->setText(settings_.read(Keys::Com2Port));
    });
}

void SerialChannels::addSaveSteps(SaveTable& table) {
    // This step saves only the two port names.
    table.add(SaveStep::PortChoices, [this] {
        settings_.write(Keys::ComPort, c_.panel1.list->Text());
        settings_.write(Keys::Com2Port, c_.panel2.list->Text());
    });
}
