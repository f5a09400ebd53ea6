#pragma once

#include "analysis/Port2PacketEnd.h"
#include "analysis/window/BottomPanelSwitches.h"
#include "analysis/window/Port2ToolWidgets.h"
#include "settings/StepTable.h"

#include <QObject>

#include <functional>
#include <memory>

class DesktopSound;
class Port2PacketEndWindow;
class PortReceiver;
class SettingsFile;
struct PortPacketOptions;

// The packet-analysis tools of port 2 in the window: the packet end on the
// port's packet timer, the counter label and its reset, the byte-match and
// reply rows, the mini graphs and the virtual boards with their settings.
class Port2ToolsControl : public QObject {
    Q_OBJECT
public:
    // What the tools use beyond their controls.
    struct Services {
        PortReceiver& receiver2;
        SerialPort& MSComm2;
        const SettingsFile& settings;
        const ErrorLog& log;
        // Lays the window out again after a bottom panel came or went.
        std::function<void()> layOutAgain;
    };

    Port2ToolsControl(const Port2ToolWidgets& controls, const Port2ToolPanels& panels,
                      const Services& services);
    ~Port2ToolsControl() override;

    Port2PacketEnd& packetEnd() { return *packetEnd_; }
    // What the packet timer's tick runs: the packet taken into Text1, then
    // the packet end.
    void runPacketEnd();
    MiniGraphPanel& graphPanel() { return *panels_.graphs; }
    VirtualBoardPanel& boardPanel() { return *panels_.boards; }
    VirtualBoardRows& boardRows() { return *panels_.boardRows; }

    // Port 2's packet options: the reply's check, and the check of what
    // arrives.
    void setPacketOptions(const PortPacketOptions& options);
    // Port 2's terminal view, as the HEX / ASCII choice sets it.
    void setAsciiView2(bool ascii);

    // Both counters to 0; the label keeps its caption until the next packet.
    void resetCounters();
    // Label4(5) click: both counters to 0, shown at once.
    void resetCountersShown();
    // Every mini-graph trace back to its start.
    void resetGraphs();
    // The byte-match signal; returns at once.
    void soundAction();
    DesktopSound& sound() { return *sound_; }

    // Byte-position lists and board widths with their stored choices, the
    // pattern fields, the graph grid, and the graphs and counters reset.
    void addRestoreSteps(RestoreTable& table);
    void addSaveSteps(SaveTable& table);

private:
    void wireToolRows();
    void wireSettings();

    Port2ToolWidgets c_;
    Port2ToolPanels panels_;
    PortReceiver& receiver2_;
    const SettingsFile& settings_;
    DesktopSound* sound_;
    std::unique_ptr<Port2PacketEndWindow> host_;
    std::unique_ptr<Port2PacketEnd> packetEnd_;
    BottomPanelSwitches* panelSwitches_;
};
