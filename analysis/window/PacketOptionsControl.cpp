/*
 * Keeps the packet options of both ports in two slots and writes each applied set to the settings
 * file. Each change is announced through optionsChanged. At start a restore step reads both ports
 * back from the file and announces them the same way.
 */
#include "analysis/window/PacketOptionsControl.h"

#include "serial/widgets/PacketOptionsSection.h"
#include "settings/SettingsFile.h"

namespace {

// Port 1 takes slot 0, and any other number, not only 2, takes slot 1.
std::size_t slot(int port) {
    return port == 1 ? 0 : 1;
}

} // namespace

PacketOptionsControl::PacketOptionsControl(const SettingsFile& settings, QObject* parent)
    : QObject(parent), settings_(settings) {}

const PortPacketOptions& PacketOptionsControl::options(int port) const {
    return options_[slot(port)];
}

void PacketOptionsControl::apply(int port, const PortPacketOptions& options) {
    options_[slot(port)] = options;
    // The settings file gets the same mapping, so options applied for port 3 would be stored under
    // port 2.
    options.write(settings_, port == 1 ? 1 : 2);
    putInForce(port);
}

PacketOptionsSection* PacketOptionsControl::section(int port, QWidget* parent) const {
    auto* section = new PacketOptionsSection(parent);
    section->load(options(port));
    return section;
}

void PacketOptionsControl::addRestoreSteps(RestoreTable& table) {
    table.add(RestoreStep::StoredListEntries, [this] {
        for (const int port : {1, 2}) {
            options_[slot(port)] = PortPacketOptions::read(settings_, port);
            putInForce(port);
        }
    });
}

void PacketOptionsControl::putInForce(int port) {
    Q_EMIT optionsChanged(port, options(port));
}
