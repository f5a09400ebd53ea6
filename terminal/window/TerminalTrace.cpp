/*
 * Adds to the terminals what the receivers do not show. Each port's sent bytes appear as one line
 * per burst, posted by a queued call. When port 1's line monitor is on, port 2's received bytes
 * also go to port 1's terminal. The handlers read only the options and views stored through
 * setOptions and setAsciiView.
 */
#include "terminal/window/TerminalTrace.h"

#include "codecs/CodePage.h"
#include "codecs/HexCodec.h"
#include "serial/SerialPort.h"
#include "terminal/LineOrigin.h"
#include "terminal/TerminalText.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/PortReceiver.h"

#include <utility>

TerminalTrace::TerminalTrace(const Port& port1, const Port& port2, PortReceiver& receiver1,
                             PortReceiver& receiver2, QObject* parent)
    : QObject(parent), ports_{port1, port2}, receivers_{&receiver1, &receiver2} {
    for (const int port : {1, 2})
        connect(&ports_[std::size_t(port - 1)].port, &SerialPort::bytesSent, this,
                [this, port](const QByteArray& bytes) { collectSent(port, bytes); });
    connect(&port2.port, &SerialPort::bytesReceived, this, &TerminalTrace::showPort2Received);
    connect(&receiver2, &PortReceiver::packetEnded, this, &TerminalTrace::endPort2Run);
}

void TerminalTrace::setOptions(int port, const TerminalOptions& options) {
    const bool monitorBefore = options_[0].lineMonitor;
    options_[std::size_t(port - 1)] = options;
    // When port 1's monitor turns on, both receivers stop holding back receive notifications, so
    // the two ports' bytes keep their order in port 1's terminal; turning it off allows this
    // again.
    if (options_[0].lineMonitor != monitorBefore)
        for (PortReceiver* receiver : receivers_)
            receiver->allowReceiveBatching(!options_[0].lineMonitor);
}

void TerminalTrace::setAsciiView(int port, bool ascii) {
    asciiView_[std::size_t(port - 1)] = ascii;
}

void TerminalTrace::collectSent(int port, const QByteArray& bytes) {
    const std::size_t i = std::size_t(port - 1);
    if (!options_[i].showSent)
        return;
    SentBurst& burst = sent_[i];
    // Only the first piece of a burst stamps it and queues showSent; pieces that arrive before the
    // queued call runs join the same line.
    if (burst.bytes.isEmpty()) {
        burst.stampUs = LineOrigin::nowUs();
        QMetaObject::invokeMethod(
            this, [this, port] { showSent(port); }, Qt::QueuedConnection);
    }
    burst.bytes += bytes;
}

// A burst is one line in the view's form: hex bytes, or its text with the
// line end it carries taken as the line's end.
void TerminalTrace::showSent(int port) {
    const std::size_t i = std::size_t(port - 1);
    // Taking the bytes empties the burst, so the next bytesSent starts a new burst and queues
    // another call.
    const QByteArray bytes = std::exchange(sent_[i].bytes, QByteArray());
    const qint64 stamp = sent_[i].stampUs;
    if (bytes.isEmpty())
        return;
    const Port& p = ports_[i];
    if (!asciiView_[i]) {
        p.terminal.postSentLine(hexByteText(bytes), stamp);
        return;
    }
    bool pendingCr = false;
    QString shown = TerminalText::toShown(CodePage::toText(bytes), pendingCr);
    // The final line end is dropped, since the posted line ends there anyway.
    if (shown.endsWith(u'\n'))
        shown.chop(1);
    p.terminal.postSentLine(shown, stamp);
}

void TerminalTrace::showPort2Received(const QByteArray& bytes) {
    if (!options_[0].lineMonitor)
        return;
    const Port& p = ports_[0];
    const QString text = asciiView_[0] ? CodePage::toText(bytes) : hexByteText(bytes);
    p.terminal.PostTerminal(text, LineOrigin{LineOrigin::nowUs(), LineDirection::OtherPort});
}

void TerminalTrace::endPort2Run() {
    // Only the HEX view ends the other port's run when port 2's packet ends.
    if (options_[0].lineMonitor && !asciiView_[0])
        ports_[0].terminal.endRunOf(LineDirection::OtherPort);
}
