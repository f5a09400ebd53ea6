/*
 * Connects both ports' send, paste and "+CHR(13)" controls, and turns a send line into bytes on
 * its serial port. A press runs port1SendAction or port2SendAction, which copy the line into the
 * hidden buffer. Get_COM or Get_COM2 then read that buffer, choose hex or text by the port's view,
 * check the code page and send through a LineSender built for that call. taken turns the sender's
 * result into an Outcome and clears any refusal mark on the source field.
 */
#include "transmit/window/SendActions.h"

#include "codecs/CodePage.h"
#include "codecs/HexCodec.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/EntryField.h"
#include "settings/SettingsFile.h"
#include "settings/widgets/StoredChoice.h"
#include "transmit/LineSender.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QByteArray crLf("\r\n");
const QByteArray cr("\r");

} // namespace

SendActions::SendActions(const Controls& controls, SerialPort& MSComm1, SerialPort& MSComm2,
                         const SettingsFile& settings, const ErrorLog& log)
    : c_(controls), MSComm1_(MSComm1), MSComm2_(MSComm2), settings_(settings), log_(log),
      refused_(log) {
    // Both send lines get the same length cap.
    for (EntryField* line : {c_.Text2, c_.Text4})
        line->lineEdit()->setMaxLength(kWholeByteFieldLength);
    connect(c_.Command1, &ButSam::Click, this, &SendActions::port1SendAction);
    connect(c_.ButSam6, &ButSam::Click, this, &SendActions::port2SendAction);
    connect(c_.ButSam7, &ButSam::Click, this, [this] { paste(*c_.Text2); });
    connect(c_.ButSam8, &ButSam::Click, this, [this] { paste(*c_.Text4); });
    // toggled, not clicked: a value set by the restore is stored the same way.
    connect(c_.Check1, &QCheckBox::toggled, this,
            [this] { storeCheck(*c_.Check1, Keys::Chr13Val1); });
    connect(c_.Check2, &QCheckBox::toggled, this,
            [this] { storeCheck(*c_.Check2, Keys::Chr13Val2); });
}

SendActions::Outcome SendActions::port1SendAction() {
    EntryField& line = *c_.Text2;
    if (line.Text().isEmpty())
        return Outcome::Empty;
    // The upper-cased text is written back before the copy, so the buffer receives the converted
    // line.
    line.setText(CodePage::toUpperKeepingCodePage(line.Text()));
    c_.txt_input->setText(line.Text());
    return Get_COM(line);
}

SendActions::Outcome SendActions::port2SendAction() {
    const QString line = c_.Text4->Text();
    if (line.isEmpty())
        return Outcome::Empty;
    // The reset is signalled before sending, even when the line is then refused.
    Q_EMIT packetCountersResetAsked();
    c_.txt_input2->setText(line);
    return Get_COM2(*c_.Text4);
}

SendActions::Outcome SendActions::Get_COM(EntryBase& source) {
    // The sender is built anew on each call, so it carries whatever check setAddedCheck last
    // stored for port 1.
    const LineSender sender(MSComm1_, log_, ReportingPlaces::GetCom, added1_);
    const QString text = c_.txt_input->text();
    // The hex view skips the code-page check. Whether the hex line was taken decides the outcome.
    if (c_.hexView1->isChecked())
        return taken(source, sender.sendHexLine(text).taken);
    if (!CodePage::canEncode(text)) {
        refused_.refuse(source, text, ReportingPlaces::GetCom);
        return Outcome::Refused;
    }
    // With Check1 on, CR LF goes in the same write as the text. Otherwise the suffix is empty.
    return taken(source, sender.sendText(text, c_.Check1->isChecked() ? crLf : QByteArray()));
}

SendActions::Outcome SendActions::Get_COM2(EntryBase& source) {
    const LineSender sender(MSComm2_, log_, ReportingPlaces::GetCom2, added2_);
    const QString text = c_.txt_input2->text();
    if (c_.hexView2->isChecked())
        return taken(source, sender.sendHexLine(text).taken);
    // A line refused for its characters takes its CR with it.
    if (!CodePage::canEncode(text)) {
        refused_.refuse(source, text, ReportingPlaces::GetCom2);
        return Outcome::Refused;
    }
    // The CR is a write of its own.
    if (!sender.sendText(text))
        return Outcome::Refused;
    // The result of the CR write is not looked at. Once the text was taken, the outcome is Sent.
    if (c_.Check2->isChecked())
        sender.sendBytes(cr);
    return taken(source, true);
}

void SendActions::setAddedCheck(int port, const AddedCheck& added) {
    (port == 1 ? added1_ : added2_) = added;
}

// A failed send leaves any existing mark as it is. Only a send that went out clears it.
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
    // The box is stored as "1" or "0".
    settings_.write(key, box.isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void SendActions::addRestoreSteps(RestoreTable& table) {
    // Text2's change handler shows the line in the generator.
    table.add(RestoreStep::SendLines, [this] {
        c_.Text2->setText(settings_.read(Keys::TextInput));
        c_.Text4->setText(settings_.read(Keys::Text2Input));
    });
    table.add(RestoreStep::CheckBoxes, [this] {
        // setCheck fires toggled, so the connected storeCheck writes the restored value back.
        StoredChoice::setCheck(c_.Check1, StoredValue::check(settings_, Keys::Chr13Val1));
        StoredChoice::setCheck(c_.Check2, StoredValue::check(settings_, Keys::Chr13Val2));
    });
}

void SendActions::addSaveSteps(SaveTable& table) {
    // Only the two send lines are saved here. The boxes are already stored on every toggle.
    table.add(SaveStep::SendLines, [this] {
        settings_.write(Keys::TextInput, c_.Text2->Text());
        settings_.write(Keys::Text2Input, c_.Text4->Text());
    });
}
