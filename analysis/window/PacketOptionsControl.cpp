#include "analysis/window/PacketOptionsControl.h"

#include "serial/widgets/PacketOptionsSection.h"
#include "settings/SettingsFile.h"
#include "terminal/window/PortReceiver.h"

namespace {

std::size_t slot(int port) {
    return port == 1 ? 0 : 1;
}

} // namespace

PacketOptionsControl::PacketOptionsControl(const Services& services, QObject* parent)
    : QObject(parent), s_(services) {}

const PortPacketOptions& PacketOptionsControl::options(int port) const {
    return options_[slot(port)];
}

void PacketOptionsControl::apply(int port, const PortPacketOptions& options) {
    options_[slot(port)] = options;
    options.write(s_.settings, port == 1 ? 1 : 2);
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
            options_[slot(port)] = PortPacketOptions::read(s_.settings, port);
            putInForce(port);
        }
    });
}

void PacketOptionsControl::putInForce(int port) {
    const PortPacketOptions& o = options(port);
    receiver(port).setPacketEnd(o.packetEnd, o.characterSilence);
    receiver(port).setReceiveCheck(o.checkOn ? std::optional<FrameCheck>(o.check) : std::nullopt);
    Q_EMIT optionsChanged(port, o);
}

PortReceiver& PacketOptionsControl::receiver(int port) const {
    return port == 1 ? s_.receiver1 : s_.receiver2;
}
