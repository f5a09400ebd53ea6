#pragma once

#include "serial/PortPacketOptions.h"
#include "settings/StepTable.h"

#include <QObject>

#include <array>

class PacketOptionsSection;
class QWidget;
class SettingsFile;

// The packet options of both ports in the window: how each port's packets
// end, and the check its frames carry on send and on receive. The port's
// options dialog shows them in a section() and hands them back to apply().
class PacketOptionsControl : public QObject {
    Q_OBJECT
public:
    explicit PacketOptionsControl(const SettingsFile& settings, QObject* parent = nullptr);

    // Port 1 or 2.
    const PortPacketOptions& options(int port) const;
    // Stores the options and puts them in force; a packet under way ends as
    // it began.
    void apply(int port, const PortPacketOptions& options);

    // The dialog's section for the port, showing its options in force.
    PacketOptionsSection* section(int port, QWidget* parent) const;

    // The stored options in force at start, before the ports open.
    void addRestoreSteps(RestoreTable& table);

Q_SIGNALS:
    // The options of a port are in force from now on; its receiver, the
    // senders and the packet end take theirs from here.
    void optionsChanged(int port, const PortPacketOptions& options);

private:
    void putInForce(int port);

    const SettingsFile& settings_;
    std::array<PortPacketOptions, 2> options_;
};
