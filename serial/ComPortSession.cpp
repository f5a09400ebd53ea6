/*
 * Drives the client side of telnet negotiation and reads COM-port replies from raw bytes. start
 * offers this side's options with WILL and asks for the server's with DO. feed decodes each piece
 * and passes negotiation verbs to negotiate and COM-port subnegotiations to comPortReply. When the
 * server first sends DO for the COM-port option, negotiate sends the stored line request, and
 * comPortReply records each awaited answer for answered and answersMatch. The four bitsets, asked
 * and on for each side, keep a side from answering a message that only confirms what it already
 * asked or has.
 */
#include "serial/ComPortSession.h"

#include <algorithm>

namespace {

// Offered with WILL at start; the COM-port option is among them, so the server's DO for it is what
// lets the line be set.
constexpr quint8 Offered[] = {Telnet::OptionBinary, Telnet::OptionSuppressGoAhead,
                              ComPortOption::Option};
// Of the server's options only these are welcome; every other is refused.
constexpr quint8 Asked[] = {Telnet::OptionBinary, Telnet::OptionSuppressGoAhead};

template <std::size_t N> bool isIn(const quint8 (&options)[N], quint8 option) {
    return std::find(std::begin(options), std::end(options), option) != std::end(options);
}

// The line settings the server answers, by command code.
constexpr quint8 LineCommands[] = {ComPortOption::SetBaudRate, ComPortOption::SetDataSize,
                                   ComPortOption::SetParity, ComPortOption::SetStopSize,
                                   ComPortOption::SetControl};

// Only line levels, not the delta bits, count when modem changes are reported.
constexpr quint8 ModemLines = ComPortOption::CdBit | ComPortOption::DsrBit | ComPortOption::CtsBit;

QByteArray option(QByteArrayView payload) {
    return Telnet::subnegotiation(ComPortOption::Option, payload);
}

} // namespace

// Marking each option as asked lets the server's matching DO or WILL count as agreement without
// being echoed back. The line is only stored here and sent later, in negotiate.
QByteArray ComPortSession::start(const LineSettings& line, LineSettings::FlowControl flow) {
    QByteArray offer;
    for (const quint8 o : Offered) {
        offer += Telnet::negotiation(Telnet::Will, o);
        localAsked_[o] = true;
    }
    for (const quint8 o : Asked) {
        offer += Telnet::negotiation(Telnet::Do, o);
        remoteAsked_[o] = true;
    }
    line_ = line;
    flow_ = flow;
    lineDue_ = true;
    return offer;
}

// Commands are handled in their order in the stream; subnegotiations for any other option are
// dropped.
ComPortSession::Step ComPortSession::feed(QByteArrayView piece, QByteArray& data) {
    QList<Telnet::Command> commands;
    decoder_.decode(piece, data, commands);
    Step step;
    for (const Telnet::Command& command : std::as_const(commands)) {
        if (command.verb != Telnet::Sb)
            negotiate(command.verb, command.option, step.toSend);
        else if (command.option == ComPortOption::Option)
            comPortReply(command.payload, step);
    }
    return step;
}

// Agrees to the options offered here and refuses every other; answers only a
// change of state, so that two sides never loop.
void ComPortSession::negotiate(quint8 verb, quint8 o, QByteArray& toSend) {
    switch (verb) {
    case Telnet::Do:
        // A DO for an option already on, or one this side asked for, is only recorded; any other
        // DO for an offered option gets a single WILL.
        if (isIn(Offered, o)) {
            if (!localOn_[o] && !localAsked_[o])
                toSend += Telnet::negotiation(Telnet::Will, o);
            localOn_[o] = true;
            localAsked_[o] = false;
        } else {
            toSend += Telnet::negotiation(Telnet::Wont, o);
        }
        break;
    case Telnet::Dont:
        if (localOn_[o])
            toSend += Telnet::negotiation(Telnet::Wont, o);
        // A DONT for the COM-port option marks a refusal whatever the earlier state.
        if (o == ComPortOption::Option)
            refused_ = true;
        localOn_[o] = false;
        localAsked_[o] = false;
        break;
    case Telnet::Will:
        // The server's own COM-port option is also welcome, though this side does not ask for it
        // at start.
        if (isIn(Asked, o) || o == ComPortOption::Option) {
            if (!remoteOn_[o] && !remoteAsked_[o])
                toSend += Telnet::negotiation(Telnet::Do, o);
            remoteOn_[o] = true;
            remoteAsked_[o] = false;
        } else {
            toSend += Telnet::negotiation(Telnet::Dont, o);
        }
        break;
    case Telnet::Wont:
        if (remoteOn_[o])
            toSend += Telnet::negotiation(Telnet::Dont, o);
        // Some servers answer the offer of the option with WONT.
        if (o == ComPortOption::Option && !localOn_[o])
            refused_ = true;
        remoteOn_[o] = false;
        remoteAsked_[o] = false;
        break;
    }
    // The line is set as soon as the server takes the option.
    if (verb == Telnet::Do && o == ComPortOption::Option && lineDue_ && !refused_) {
        // Cleared before the request is sent, so a repeated DO does not send the line twice.
        lineDue_ = false;
        toSend += requestLine(line_, flow_);
    }
}

void ComPortSession::comPortReply(QByteArrayView payload, Step& step) {
    const auto reply = ComPortOption::parseReply(payload);
    if (!reply)
        return;
    if (reply->command == ComPortOption::NotifyModemState) {
        const quint8 state = quint8(reply->value);
        // The bits that differ are accumulated with OR across replies in one piece; from 0x30 to
        // 0x90, 0x30 ^ 0x90 = 0xA0, and masked with 0xB0 this gives 0xA0, so CD and DSR changed.
        step.modemChanged |= (modemState_ ^ state) & ModemLines;
        modemState_ = state;
        return;
    }
    // An answer to an output-line switch is no answer to the flow control.
    if (reply->command == ComPortOption::SetControl &&
        !ComPortOption::isFlowControlValue(reply->value))
        return;
    // Only eight codes fit, so SetModemStateMask (11) and higher are never stored; only the first
    // answer to each awaited command counts, and later duplicates are ignored.
    if (reply->command < awaited_.size() && awaited_[reply->command]) {
        awaited_[reply->command] = false;
        answers_[reply->command] = reply->value;
    }
}

QByteArray ComPortSession::requestLine(const LineSettings& line, LineSettings::FlowControl flow) {
    // Old answers stay in answers_, but clearing awaited_ and setting it again keeps answersMatch
    // from using them before new ones come.
    awaited_.reset();
    for (const quint8 command : LineCommands)
        awaited_[command] = true;
    return option(ComPortOption::setBaudRate(quint32(line.baudRate))) +
           option(ComPortOption::setDataSize(line.dataBits)) +
           option(ComPortOption::setParity(line.parity)) +
           option(ComPortOption::setStopSize(line.stopBits)) +
           option(ComPortOption::setFlowControl(flow));
}

// Each answer is compared with the code the request sent, through the same mappers, so a differing
// value counts as a refusal.
bool ComPortSession::answersMatch(const LineSettings& line, LineSettings::FlowControl flow) const {
    return awaited_.none() && answers_[ComPortOption::SetBaudRate] == quint32(line.baudRate) &&
           answers_[ComPortOption::SetDataSize] == quint32(line.dataBits) &&
           answers_[ComPortOption::SetParity] == ComPortOption::parityCode(line.parity) &&
           answers_[ComPortOption::SetStopSize] == ComPortOption::stopSizeCode(line.stopBits) &&
           answers_[ComPortOption::SetControl] == ComPortOption::flowControlCode(flow);
}
