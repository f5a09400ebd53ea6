#include "analysis/window/Port2PacketEndWindow.h"

#include "analysis/CounterCaption.h"
#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "app/WindowContext.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>

namespace {

Com_bo* graphPositionList(const MainControls& c, int graph) {
    return std::array{c.Com_bo9, c.Com_bo10, c.Com_bo11}.at(graph);
}

EntryField* graphValueField(const MainControls& c, int graph) {
    return std::array{c.txtGraphValue1, c.txtGraphValue2, c.txtGraphValue3}.at(graph);
}

QCheckBox* graphSwitch(const MainControls& c, int graph) {
    return std::array{c.Check13, c.Check14, c.Check15}.at(graph);
}

} // namespace

Port2PacketEndWindow::Port2PacketEndWindow(WindowContext& ctx, const Panels& panels,
                                           std::function<void()> soundAction,
                                           std::function<void()> stopTimer)
    : ctx_(ctx), panels_(panels), soundAction_(std::move(soundAction)),
      stopTimer_(std::move(stopTimer)) {}

QString Port2PacketEndWindow::packetHex2() const {
    return ctx_.state.PacketHex2;
}

void Port2PacketEndWindow::clearPacketHex2() {
    ctx_.state.PacketHex2.clear();
}

QString Port2PacketEndWindow::text1() const {
    return ctx_.state.Text1;
}

bool Port2PacketEndWindow::asciiView2() const {
    return ctx_.state.AsciiView2;
}

bool Port2PacketEndWindow::hexOptionSelected2() const {
    return ctx_.ui.params2[0]->isChecked();
}

void Port2PacketEndWindow::showPacketCounts(const QString& caption) {
    ctx_.ui.Label4[7]->setText(caption);
}

QString Port2PacketEndWindow::graphPositionText(int graph) const {
    return graphPositionList(ctx_.ui, graph)->Text();
}

QString Port2PacketEndWindow::graphValueText(int graph) const {
    return graphValueField(ctx_.ui, graph)->Text();
}

void Port2PacketEndWindow::setGraphValueText(int graph, const QString& text) {
    // A field shown again with its own text would repaint for nothing.
    EntryField* field = graphValueField(ctx_.ui, graph);
    if (field->Text() != text)
        field->setText(text);
}

bool Port2PacketEndWindow::miniGraphsOn() const {
    return ctx_.ui.Check12->isChecked();
}

bool Port2PacketEndWindow::graphOn(int graph) const {
    return graphSwitch(ctx_.ui, graph)->isChecked();
}

void Port2PacketEndWindow::drawGraphValue(int graph, qint16 value) {
    panels_.graphs->drawValue(graph, value);
}

bool Port2PacketEndWindow::virtualBoardsOn() const {
    return ctx_.ui.Check16->isChecked();
}

void Port2PacketEndWindow::refreshVirtualBoards(const QString& packetHex2) {
    panels_.boards->refresh(packetHex2, *panels_.boardRows);
}

void Port2PacketEndWindow::appendPacketListItem(const QString& text) {
    ctx_.ui.List1->setKeepNewestVisible(ctx_.ui.Check6->isChecked());
    ctx_.ui.List1->addPacketItem(text);
}

bool Port2PacketEndWindow::byteMatchOn() const {
    return ctx_.ui.Check4->isChecked();
}

QString Port2PacketEndWindow::byteMatchPattern() const {
    return ctx_.ui.txtSoundBytes->Text();
}

void Port2PacketEndWindow::byteMatched() {
    soundAction_();
    QLabel* counter = ctx_.ui.lbl_counts2;
    counter->setText(raisedCounterCaption(counter->text()));
}

bool Port2PacketEndWindow::replyOn() const {
    return ctx_.ui.Check5->isChecked();
}

QString Port2PacketEndWindow::replyTrigger() const {
    return ctx_.ui.txtReplyTrigger->Text();
}

QString Port2PacketEndWindow::replyBytes() const {
    return ctx_.ui.txtReplyBytes->Text();
}

void Port2PacketEndWindow::replied(const ReplyOutcome&) {
    QLabel* counter = ctx_.ui.lbl_counts3;
    counter->setText(raisedCounterCaption(counter->text()));
}

SerialPort& Port2PacketEndWindow::port2() {
    return ctx_.MSComm2;
}

const ErrorLog& Port2PacketEndWindow::errorLog() const {
    return ctx_.log;
}

void Port2PacketEndWindow::setRxIdle() {
    const QPixmap idle = ctx_.ui.imgLed[2]->pixmap();
    if (ctx_.ui.imgRx2->pixmap().cacheKey() != idle.cacheKey())
        ctx_.ui.imgRx2->setPixmap(idle);
}

void Port2PacketEndWindow::stopPacketTimer() {
    stopTimer_();
}

void Port2PacketEndWindow::endTerminalLine() {
    ctx_.ui.txtTerminal2->appendLineBreakAtPacketEnd();
}
