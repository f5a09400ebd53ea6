#pragma once

#include "analysis/Port2PacketEnd.h"

#include <QObject>

#include <memory>

struct WindowContext;
class BottomPanelSwitches;
class DesktopSound;
class MiniGraphPanel;
class Port2PacketEndWindow;
class PortReceiver;
class SendActions;
class VirtualBoardPanel;
class VirtualBoardRows;

// The packet-analysis tools of port 2 in the window: the packet end on the
// port's packet timer, the counter label and its reset, the byte-match and
// reply rows, the mini graphs and the virtual boards with their settings.
class Port2ToolsControl : public QObject {
    Q_OBJECT
public:
    Port2ToolsControl(WindowContext& ctx, PortReceiver& receiver2, SendActions& send);
    ~Port2ToolsControl() override;

    Port2PacketEnd& packetEnd() { return *packetEnd_; }
    // What the packet timer's tick runs: the packet taken into Text1, then
    // the packet end.
    void runPacketEnd();
    MiniGraphPanel& graphPanel() { return *graphs_; }
    VirtualBoardPanel& boardPanel() { return *boards_; }
    VirtualBoardRows& boardRows() { return *boardRows_; }

    // Both counters to 0; the label keeps its caption until the next packet.
    void resetCounters();
    // Label4(5) click: both counters to 0, shown at once.
    void resetCountersShown();
    // Every mini-graph trace back to its start.
    void resetGraphs();
    // The byte-match signal; returns at once.
    void soundAction();
    DesktopSound& sound() { return *sound_; }

private:
    void wireToolRows();
    void wireSettings();

    WindowContext& ctx_;
    PortReceiver& receiver2_;
    DesktopSound* sound_;
    MiniGraphPanel* graphs_;
    VirtualBoardPanel* boards_;
    VirtualBoardRows* boardRows_;
    std::unique_ptr<Port2PacketEndWindow> host_;
    std::unique_ptr<Port2PacketEnd> packetEnd_;
    BottomPanelSwitches* panelSwitches_;
};
