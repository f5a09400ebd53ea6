#pragma once

#include <memory>

class LineOptions;
class ModemLinesView;
class PortConnection;
class PortScan;
class SameportNotice;
struct WindowContext;

// The serial side of both port columns: connection panels with their line
// options and scan buttons, the same-port notice and the modem-line indicators.
class SerialChannels {
public:
    explicit SerialChannels(WindowContext& ctx);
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
    SameportNotice& notice() { return *notice_; }

private:
    std::unique_ptr<SameportNotice> notice_;
    std::unique_ptr<PortConnection> connection1_;
    std::unique_ptr<PortConnection> connection2_;
    std::unique_ptr<LineOptions> options1_;
    std::unique_ptr<LineOptions> options2_;
    std::unique_ptr<PortScan> scan1_;
    std::unique_ptr<PortScan> scan2_;
    std::unique_ptr<ModemLinesView> modemLines_;
};
