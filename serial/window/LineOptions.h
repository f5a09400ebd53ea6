#pragma once

#include "settings/SettingKeys.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class PortConnection;
class QRadioButton;
class SettingsFile;
struct PortLineTexts;

// The speed, data-bits and stop-bits options of one port: each choice sets the
// port's settings text, stores the option index and the text, and reconnects
// the port if it is open.
class LineOptions : public QObject {
    Q_OBJECT
public:
    enum class Setting { Speed, DataBits, StopBits };

    // One option group and where its choice goes.
    struct Group {
        Setting setting;
        QList<QRadioButton*> options;
        QStringList texts; // by option index
        SettingKey numKey;
        SettingKey valueKey;
    };

    LineOptions(QList<Group> groups, PortLineTexts& line, const SettingsFile& settings,
                PortConnection& connection, QObject* parent = nullptr);

    // The option buttons of one port, by option index.
    struct Buttons {
        QList<QRadioButton*> speed;
        QList<QRadioButton*> dataBits;
        QList<QRadioButton*> stopBits;
    };

    static LineOptions* port1(const Buttons& buttons, PortLineTexts& line,
                              const SettingsFile& settings, PortConnection& connection,
                              QObject* parent);
    static LineOptions* port2(const Buttons& buttons, PortLineTexts& line,
                              const SettingsFile& settings, PortConnection& connection,
                              QObject* parent);

    // The option handler of a group (comps_ports_Click, Bits_Click, stop_bit_Click
    // and their port-2 twins) for the option with index i.
    void optionClick(Setting setting, int i);

    // Where a speed typed in the port's options dialog is stored: a click on
    // any speed option, the chosen one too, ends it.
    void setFreeSpeedKey(const SettingKey& key) { freeSpeedKey_ = key; }

    // One and a half written with the user's decimal separator.
    static QString oneAndHalf();

Q_SIGNALS:
    // A speed option took over from the free speed.
    void freeSpeedEnded();

private:
    void endFreeSpeed();

    QList<Group> groups_;
    PortLineTexts& line_;
    const SettingsFile& settings_;
    PortConnection& connection_;
    SettingKey freeSpeedKey_{};
};
