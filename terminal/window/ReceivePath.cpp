/*
 * Each packet-time list drives its port's receiver. A click reads the list's text as milliseconds,
 * passes it to the receiver and stores the list's index under the port's key. On restore, one step
 * fills both lists and a separate step selects their stored entries.
 */
#include "terminal/window/ReceivePath.h"

#include "controls/widgets/Com_bo.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/widgets/StoredChoice.h"

ReceivePath::ReceivePath(const Controls& controls, const SettingsFile& settings,
                         const ErrorLog& log, QObject* parent)
    : QObject(parent), settings_(settings), Com_bo1_(controls.Com_bo1), Combo4_(controls.Combo4),
      port1_(controls.port1, controls.pictures, log, this),
      port2_(controls.port2, controls.pictures, log, this) {
    Com_bo* Com_bo1 = controls.Com_bo1;
    Com_bo* Combo4 = controls.Combo4;
    connect(Com_bo1, &Com_bo::Click, this,
            [this, Com_bo1] { packetTimeChosen(*Com_bo1, port1_, Keys::TimeTim1); });
    connect(Combo4, &Com_bo::Click, this,
            [this, Combo4] { packetTimeChosen(*Combo4, port2_, Keys::TimeTim2); });
}

void ReceivePath::packetTimeChosen(Com_bo& list, PortReceiver& receiver, const SettingKey& key) {
    // A cleared choice or an entry that is no time leaves the packet time alone.
    bool ok = false;
    const int ms = list.Text().toInt(&ok);
    if (!ok || ms <= 0 || list.ListIndex() < 0)
        return;
    receiver.setPacketTime(ms);
    // The index is stored, not the milliseconds, so restoring picks the entry by its place in the
    // list; for example index 9 selects the tenth entry, whatever time that entry holds.
    settings_.write(key, QString::number(list.ListIndex()));
}

void ReceivePath::addRestoreSteps(RestoreTable& table) {
    table.add(RestoreStep::PacketTimeLists, [this] {
        StoredChoice::fillNumbers(Com_bo1_, 30, 200, 10);
        StoredChoice::fillNumbers(Combo4_, 30, 200, 10);
    });
    table.add(RestoreStep::StoredListEntries, [this] {
        StoredChoice::selectStoredEntry(Com_bo1_, settings_, Keys::TimeTim1);
        StoredChoice::selectStoredEntry(Combo4_, settings_, Keys::TimeTim2);
    });
}
