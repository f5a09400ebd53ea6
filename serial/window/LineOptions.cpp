/*
 * Connects each radio option of a port's speed, data-bits and stop-bits groups to optionClick.
 * optionClick writes the option's text into the port's line texts, stores the index and the text
 * under the group's keys, and asks the connection to reconnect. port1 and port2 build the three
 * groups, each with its own keys. Choosing a speed option also ends a free speed.
 */
#include "serial/window/LineOptions.h"

#include "serial/PortLineTexts.h"
#include "serial/window/PortConnection.h"
#include "settings/SettingsFile.h"

#include <QLocale>
#include <QRadioButton>

namespace {

const QStringList dataBitsTexts{"5", "6", "7", "8"};

QStringList stopBitsTexts() {
    // The middle stop-bits text uses the user's decimal separator, so it reads "1,5" or "1.5"
    // depending on the locale.
    return {QStringLiteral("1"), LineOptions::oneAndHalf(), QStringLiteral("2")};
}

} // namespace

LineOptions::LineOptions(QList<Group> groups, PortLineTexts& line, const SettingsFile& settings,
                         PortConnection& connection, QObject* parent)
    : QObject(parent), groups_(std::move(groups)), line_(line), settings_(settings),
      connection_(connection) {
    for (const Group& group : std::as_const(groups_)) {
        for (int i = 0; i < group.options.size(); ++i) {
            // Only a choice that really changes runs the handler.
            connect(group.options[i], &QRadioButton::toggled, this,
                    [this, setting = group.setting, i](bool checked) {
                        // toggled fires for the option being turned off as well; only the option
                        // turned on counts.
                        if (checked)
                            optionClick(setting, i);
                    });
            // The option already chosen does not toggle; clicking it still
            // ends a free speed.
            if (group.setting == Setting::Speed) {
                connect(group.options[i], &QRadioButton::clicked, this, [this, i] {
                    // A click on the option already chosen matters only while a free speed is set.
                    // Otherwise nothing changes and the port is not reconnected.
                    if (!line_.FreeSpeed.isEmpty())
                        optionClick(Setting::Speed, i);
                });
            }
        }
    }
}

LineOptions* LineOptions::port1(const Buttons& b, PortLineTexts& line, const SettingsFile& settings,
                                PortConnection& connection, QObject* parent) {
    // Port 1 takes its speed from the option's caption.
    QStringList speeds;
    for (QRadioButton* option : b.speed)
        speeds.append(option->text());
    return new LineOptions(
        {{Setting::Speed, b.speed, speeds, Keys::BaudNum, Keys::BaudRate},
         {Setting::DataBits, b.dataBits, dataBitsTexts, Keys::BitsNum, Keys::BitsBit},
         {Setting::StopBits, b.stopBits, stopBitsTexts(), Keys::StopBitsNum, Keys::StopBitsStBit}},
        line, settings, connection, parent);
}

LineOptions* LineOptions::port2(const Buttons& b, PortLineTexts& line, const SettingsFile& settings,
                                PortConnection& connection, QObject* parent) {
    // Port 2's option captions are not read. These texts go by option index, so the eighth option
    // stands for 1200.
    const QStringList speeds{"2400", "4800", "9600", "14400", "19200", "38400", "57600", "1200"};
    return new LineOptions(
        {{Setting::Speed, b.speed, speeds, Keys::Baud2Num, Keys::Baud2Rate},
         {Setting::DataBits, b.dataBits, dataBitsTexts, Keys::Bits2Num, Keys::Bits2Bit},
         {Setting::StopBits, b.stopBits, stopBitsTexts(), Keys::StopBits2Num,
          Keys::StopBits2StBit}},
        line, settings, connection, parent);
}

void LineOptions::optionClick(Setting setting, int i) {
    for (const Group& group : std::as_const(groups_)) {
        // A group of another setting, or an index outside its texts, is skipped. If no group
        // matches, nothing is written and the port is not reconnected.
        if (group.setting != setting || i < 0 || i >= group.texts.size())
            continue;
        const QString text = group.texts[i];
        switch (setting) {
        case Setting::Speed:
            line_.Speed = text;
            endFreeSpeed();
            break;
        case Setting::DataBits:
            line_.DataBits = text;
            break;
        case Setting::StopBits:
            line_.StopBits = text;
            break;
        }
        settings_.write(group.numKey, QString::number(i));
        settings_.write(group.valueKey, text);
        // reconnect does nothing while the port is closed, so a choice made then only changes what
        // the next opening uses.
        connection_.reconnect();
        return;
    }
}

void LineOptions::endFreeSpeed() {
    if (line_.FreeSpeed.isEmpty())
        return;
    line_.FreeSpeed.clear();
    // A key whose section is unset is not written, so the free speed is then cleared in memory
    // only.
    if (freeSpeedKey_.section)
        settings_.write(freeSpeedKey_, QString());
    Q_EMIT freeSpeedEnded();
}

QString LineOptions::oneAndHalf() {
    return QStringLiteral("1") + QLocale().decimalPoint() + QStringLiteral("5");
}
