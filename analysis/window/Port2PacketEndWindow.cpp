/*
 * Implements the port-2 packet end's host on the window's widgets. The packet end asks it for each
 * packet's tool settings and hands back counts, graph values, board contents and list items to
 * show. The tool settings mix the live states of the controls with the packet options and view
 * mode pushed in through the setters. The Rx, timer and terminal-line steps go straight to the
 * port receiver.
 */
#include "analysis/window/Port2PacketEndWindow.h"

#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "controls/CounterCaption.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/window/PortReceiver.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

Port2PacketEndWindow::Port2PacketEndWindow(const Port2ToolWidgets& controls,
                                           const Port2ToolPanels& panels, PortReceiver& receiver2,
                                           SerialPort& MSComm2, const ErrorLog& log,
                                           std::function<void()> soundAction)
    : c_(controls), panels_(panels), receiver2_(receiver2), MSComm2_(MSComm2), log_(log),
      soundAction_(std::move(soundAction)) {}

Port2ToolSettings Port2PacketEndWindow::toolSettings() const {
    Port2ToolSettings tools;
    tools.asciiView2 = asciiView2_;
    tools.hexOptionSelected2 = c_.hexOption2->isChecked();
    for (int graph = 0; graph < int(tools.graphPositions.size()); ++graph) {
        tools.graphPositions[graph] = c_.graphPositions[graph]->Text();
        tools.graphsOn[graph] = c_.graphSwitches[graph]->isChecked();
    }
    tools.miniGraphsOn = c_.Check12->isChecked();
    tools.virtualBoardsOn = c_.Check16->isChecked();
    tools.byteMatchOn = c_.Check4->isChecked();
    tools.byteMatchPattern = c_.txtSoundBytes->Text();
    tools.replyOn = c_.Check5->isChecked();
    tools.replyTrigger = c_.txtReplyTrigger->Text();
    tools.replyBytes = c_.txtReplyBytes->Text();
    // The reply's added check follows port 2's packet options.
    tools.replyCheck = AddedCheck::of(packetOptions_);
    // Tools are limited to good packets only while port 2 checks packets at all: with checkOn
    // false the stored choice has no effect.
    tools.toolsSeeGoodPacketsOnly =
        packetOptions_.checkOn && packetOptions_.toolsSeeGoodPacketsOnly;
    return tools;
}

void Port2PacketEndWindow::showPacketCounts(const QString& caption) {
    c_.packetCounts->setText(caption);
}

QString Port2PacketEndWindow::graphValueText(int graph) const {
    return c_.graphValues.at(graph)->Text();
}

void Port2PacketEndWindow::setGraphValueText(int graph, const QString& text) {
    // A field shown again with its own text would repaint for nothing.
    EntryField* field = c_.graphValues.at(graph);
    if (field->Text() != text)
        field->setText(text);
}

void Port2PacketEndWindow::drawGraphValue(int graph, qint16 value) {
    panels_.graphs->drawValue(graph, value);
}

void Port2PacketEndWindow::refreshVirtualBoards(const QString& packetHex2) {
    panels_.boards->refresh(packetHex2, *panels_.boardRows);
}

void Port2PacketEndWindow::appendPacketListItem(const QByteArray& packet) {
    // The keep-newest-visible flag is read from Check6 for every item, so ticking or clearing it
    // takes effect with the next packet.
    c_.List1->setKeepNewestVisible(c_.Check6->isChecked());
    c_.List1->addPacketItem(packet);
}

void Port2PacketEndWindow::markLastPacketItemBad() {
    c_.List1->markLastItem(PortReceiver::BadPacketMark);
}

void Port2PacketEndWindow::showBadPackets(const QString& caption) {
    // Written only on a change, as with the graph value fields.
    if (c_.badPackets->text() != caption)
        c_.badPackets->setText(caption);
}

void Port2PacketEndWindow::byteMatched() {
    // The sound is handed off first, then the byte-match counter label is rewritten from its own
    // current text by raisedCounterCaption.
    soundAction_();
    c_.lbl_counts2->setText(raisedCounterCaption(c_.lbl_counts2->text()));
}

// The outcome is not used here: every reply only raises the reply counter label.
void Port2PacketEndWindow::replied(const ReplyOutcome&) {
    c_.lbl_counts3->setText(raisedCounterCaption(c_.lbl_counts3->text()));
}

SerialPort& Port2PacketEndWindow::port2() {
    return MSComm2_;
}

const ErrorLog& Port2PacketEndWindow::errorLog() const {
    return log_;
}

void Port2PacketEndWindow::setRxIdle() {
    receiver2_.setRxIdle();
}

void Port2PacketEndWindow::stopPacketTimer() {
    receiver2_.stopPacketTimer();
}

void Port2PacketEndWindow::endTerminalLine() {
    receiver2_.endTerminalLine();
}
