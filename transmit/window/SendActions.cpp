#include "transmit/window/SendActions.h"

#include "app/WindowContext.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/EntryField.h"
#include "settings/CodePage.h"
#include "transmit/HexCodec.h"
#include "transmit/window/LineSender.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QByteArray crLf("\r\n");
const QByteArray cr("\r");

} // namespace

SendActions::SendActions(WindowContext& ctx) : ctx_(ctx), refused_(ctx.log) {
    MainControls& c = ctx.ui;
    for (EntryField* line : {c.Text2, c.Text4})
        line->lineEdit()->setMaxLength(kWholeByteFieldLength);
    connect(c.Command1, &ButSam::Click, this, &SendActions::port1SendAction);
    connect(c.ButSam6, &ButSam::Click, this, &SendActions::port2SendAction);
    connect(c.ButSam7, &ButSam::Click, this, [&c] { paste(*c.Text2); });
    connect(c.ButSam8, &ButSam::Click, this, [&c] { paste(*c.Text4); });
    // toggled, not clicked: a value set by the restore is stored the same way.
    connect(c.Check1, &QCheckBox::toggled, this,
            [this, &c] { storeCheck(*c.Check1, Keys::Chr13Val1); });
    connect(c.Check2, &QCheckBox::toggled, this,
            [this, &c] { storeCheck(*c.Check2, Keys::Chr13Val2); });
}

SendActions::Outcome SendActions::port1SendAction() {
    EntryField& line = *ctx_.ui.Text2;
    if (line.Text().isEmpty())
        return Outcome::Empty;
    line.setText(CodePage::toUpperKeepingCodePage(line.Text()));
    ctx_.ui.txt_input->setText(line.Text());
    return Get_COM(line);
}

SendActions::Outcome SendActions::port2SendAction() {
    const QString line = ctx_.ui.Text4->Text();
    if (line.isEmpty())
        return Outcome::Empty;
    if (resetPacketCounters)
        resetPacketCounters();
    ctx_.ui.txt_input2->setText(line);
    return Get_COM2(*ctx_.ui.Text4);
}

SendActions::Outcome SendActions::Get_COM(EntryBase& source) {
    const LineSender sender(ctx_.MSComm1, ctx_.log, ReportingPlaces::GetCom);
    const QString text = ctx_.ui.txt_input->text();
    if (ctx_.ui.params[0]->isChecked())
        return taken(source, sender.sendHexLine(text));
    if (!CodePage::canEncode(text)) {
        refused_.refuse(source, text, ReportingPlaces::GetCom);
        return Outcome::Refused;
    }
    return taken(source, sender.sendText(text, ctx_.ui.Check1->isChecked() ? crLf : QByteArray()));
}

SendActions::Outcome SendActions::Get_COM2(EntryBase& source) {
    const LineSender sender(ctx_.MSComm2, ctx_.log, ReportingPlaces::GetCom2);
    const QString text = ctx_.ui.txt_input2->text();
    if (ctx_.ui.params2[0]->isChecked())
        return taken(source, sender.sendHexLine(text));
    // A line refused for its characters takes its CR with it.
    if (!CodePage::canEncode(text)) {
        refused_.refuse(source, text, ReportingPlaces::GetCom2);
        return Outcome::Refused;
    }
    // The CR is a write of its own.
    if (!sender.sendText(text))
        return Outcome::Refused;
    if (ctx_.ui.Check2->isChecked())
        sender.sendBytes(cr);
    return taken(source, true);
}

SendActions::Outcome SendActions::taken(EntryBase& source, bool sent) {
    if (!sent)
        return Outcome::Refused;
    refused_.accept(source);
    return Outcome::Sent;
}

void SendActions::paste(EntryField& line) {
    line.setText(QApplication::clipboard()->text());
}

void SendActions::storeCheck(QCheckBox& box, const SettingKey& key) {
    ctx_.settings.write(key, box.isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
