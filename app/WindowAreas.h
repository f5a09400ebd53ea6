#pragma once

#include "settings/StepTable.h"

#include <memory>

class CyclicSend;
class DisplayModeChoice;
class GeneratorControl;
class MacrosControl;
class PacketOptionsControl;
class PortReceiver;
class Port2ToolsControl;
class ReceivePath;
class SendActions;
class SerialChannels;
class TerminalCommands;
class TerminalControls;
class TraceLogControl;
class TerminalTrace;

struct WindowContext;

// The areas of the window, each handling the events of its own controls. The
// window only builds them. Every link between two areas is made in build():
// a signal connected to a slot, or a setter called there and nowhere else.
struct WindowAreas {
    WindowAreas();
    ~WindowAreas();
    WindowAreas(const WindowAreas&) = delete;
    WindowAreas& operator=(const WindowAreas&) = delete;

    // Builds every area on the window's controls, in the order their
    // dependencies need.
    void build(WindowContext& ctx);

    // Connection panels, scan buttons and modem lines of both ports.
    std::unique_ptr<SerialChannels> serialChannels;

    // Sending typed data, macros, cyclic sending and the generator.
    std::unique_ptr<SendActions> sendActions;
    std::unique_ptr<MacrosControl> macros;
    std::unique_ptr<CyclicSend> cyclicSend;
    std::unique_ptr<GeneratorControl> generator;

    // Received data, packet timers and the terminals' own controls.
    std::unique_ptr<ReceivePath> receivePath;
    std::unique_ptr<DisplayModeChoice> displayMode;
    std::unique_ptr<TerminalControls> terminalControls;
    std::unique_ptr<TerminalCommands> terminalCommands;
    // What was sent, and port 2's bytes on port 1's terminal.
    std::unique_ptr<TerminalTrace> terminalTrace;

    // Packet analysis on port 2: packet end, counters, reply, byte match,
    // boards and mini graphs.
    std::unique_ptr<Port2ToolsControl> port2Tools;

    // How each port's packets end and the check its frames carry.
    std::unique_ptr<PacketOptionsControl> packetOptions;

    // Each port's running log, from its open to its close.
    std::unique_ptr<TraceLogControl> traceLog;

    // What each area restores at start and saves at close, in their steps.
    RestoreTable restoreTable();
    SaveTable saveTable();

private:
    void addOptionSections();
    void buildTraceLog(WindowContext& ctx);
    PortReceiver& receiver(int port);
};
