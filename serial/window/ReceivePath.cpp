/*
 * Owns one PortReceiver for each port, wired to its terminal, receive and send images, ASCII-view
 * flag and receive reporting place. The packet-time lists Com_bo1 and Combo4 set each receiver's
 * packet time and store the chosen index.
 */
#include "serial/window/ReceivePath.h"

#include "app/WindowContext.h"
#include "controls/widgets/Com_bo.h"
#include "settings/SettingKeys.h"

ReceivePath::ReceivePath(WindowContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx),
      port1_(ctx,
             PortReceiver::Wiring{ctx.MSComm1, *ctx.ui.txtTerminal, *ctx.ui.imgRx, *ctx.ui.imgTx,
                                  ctx.state.AsciiView1, ReportingPlaces::Receive1, false},
             this),
      port2_(ctx,
             PortReceiver::Wiring{ctx.MSComm2, *ctx.ui.txtTerminal2, *ctx.ui.imgRx2, *ctx.ui.imgTx2,
                                  ctx.state.AsciiView2, ReportingPlaces::Receive2, true},
             this) {
    connect(ctx.ui.Com_bo1, &Com_bo::Click, this, &ReceivePath::Com_bo1_Click);
    connect(ctx.ui.Combo4, &Com_bo::Click, this, &ReceivePath::Combo4_Click);
}

void ReceivePath::Com_bo1_Click() {
    packetTimeChosen(*ctx_.ui.Com_bo1, port1_, Keys::TimeTim1);
}

void ReceivePath::Combo4_Click() {
    packetTimeChosen(*ctx_.ui.Combo4, port2_, Keys::TimeTim2);
}

void ReceivePath::packetTimeChosen(Com_bo& list, PortReceiver& receiver, const SettingKey& key) {
    // A cleared choice or an entry that is no time leaves the packet time alone.
    bool ok = false;
    const int ms = list.Text().toInt(&ok);
    // A positive whole number is needed, and an entry must be chosen.
    if (!ok || ms <= 0 || list.ListIndex() < 0)
        return;
    receiver.setPacketTime(ms);
    // The list index is stored, not the time: choosing the third entry "50" sets 50 ms and writes
    // "2".
    ctx_.settings.write(key, QString::number(list.ListIndex()));
}
