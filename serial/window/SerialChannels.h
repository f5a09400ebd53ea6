#pragma once

#include "serial/window/LineOptions.h"
#include "serial/window/ModemLinesView.h"
#include "serial/window/PortOptions.h"
#include "serial/window/PortPanel.h"
#include "settings/StepTable.h"

#include <QString>

#include <memory>

class ButSam;
class ErrorLog;
class PortConnection;
class PortScan;
class SameportNotice;
class SettingsFile;

// The serial side of both port columns: connection panels with their line
// options and scan buttons, the same-port notice and the modem-line indicators.
class SerialChannels {
public:
    struct Controls {
        PortPanel panel1;
        PortPanel panel2;
        LineOptions::Buttons options1;
        LineOptions::Buttons options2;
        ButSam* Command0; // "Scan" of port 1
        ButSam* ButSam1;  // "Scan" of port 2
        ModemLinesView::Indicators leds1;
        ModemLinesView::Indicators leds2;
        IndicatorPictures pictures;
        PortOptions::Controls optionsDialog1;
        PortOptions::Controls optionsDialog2;
    };

    SerialChannels(const Controls& controls, const SettingsFile& settings, const ErrorLog& log,
                   const QString& portsIniPath);
    ~SerialChannels();
    SerialChannels(const SerialChannels&) = delete;
    SerialChannels& operator=(const SerialChannels&) = delete;

    // ssxpbut1 and ButSam2; other areas hook opened() and call reconnect().
    PortConnection& connection1() { return *connection1_; }
    PortConnection& connection2() { return *connection2_; }
    LineOptions& lineOptions1() { return *options1_; }
    LineOptions& lineOptions2() { return *options2_; }
    // Command0 and ButSam1.
    PortScan& scan1() { return *scan1_; }
    PortScan& scan2() { return *scan2_; }
    ModemLinesView& modemLines() { return *modemLines_; }
    // The options dialogs of the ports; other areas add their sections there.
    PortOptions& portOptions1() { return *portOptions1_; }
    PortOptions& portOptions2() { return *portOptions2_; }
    SameportNotice& notice() { return *notice_; }

    // Port lists, line options and their texts, notices and the chosen ports.
    void addRestoreSteps(RestoreTable& table);
    void addSaveSteps(SaveTable& table);

private:
    Controls c_;
    const SettingsFile& settings_;
    QString portsIniPath_;
    std::unique_ptr<SameportNotice> notice_;
    std::unique_ptr<PortConnection> connection1_;
    std::unique_ptr<PortConnection> connection2_;
    std::unique_ptr<LineOptions> options1_;
    std::unique_ptr<LineOptions> options2_;
    std::unique_ptr<PortScan> scan1_;
    std::unique_ptr<PortScan> scan2_;
    std::unique_ptr<ModemLinesView> modemLines_;
    std::unique_ptr<PortOptions> portOptions1_;
    std::unique_ptr<PortOptions> portOptions2_;
};
