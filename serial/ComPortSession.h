#pragma once

#include "serial/ComPortOption.h"
#include "serial/LineSettings.h"
#include "serial/TelnetCodec.h"

#include <QByteArray>
#include <QByteArrayView>

#include <bitset>

// The client side of a telnet session with the COM-port control option: what
// the server's bytes mean and what to send back. No socket here: bytes come
// in, and data, bytes to send and modem-line changes go out, so that the whole
// negotiation can be checked from bytes alone.
//
// A new connection starts from a new session (assignment), so that nothing of
// the last one is carried over.
class ComPortSession {
public:
    // What one piece of the server's bytes brought besides data.
    struct Step {
        QByteArray toSend;       // answers, and the line request once the option is taken
        quint8 modemChanged = 0; // CD, DSR and CTS bits that changed, one or more times
    };

    // The options this side offers and asks for; the line given is asked for
    // as soon as the server takes the COM-port option.
    QByteArray start(const LineSettings& line, LineSettings::FlowControl flow);

    // Decodes the next piece, whatever its cut: data bytes are appended to data.
    Step feed(QByteArrayView piece, QByteArray& data);

    // Asks the server for a line; its answers are awaited anew.
    QByteArray requestLine(const LineSettings& line, LineSettings::FlowControl flow);

    // The server takes the COM-port option (DO), or refuses it (DONT, or WONT
    // before it took it).
    bool agreed() const { return localOn_[ComPortOption::Option]; }
    bool refused() const { return refused_; }
    // Every answer to the last line request has come.
    bool answered() const { return awaited_.none(); }
    // Every answer has come and each holds the value asked: a server answers
    // with the value in force, so one that differs is a refusal.
    bool answersMatch(const LineSettings& line, LineSettings::FlowControl flow) const;

    quint8 modemState() const { return modemState_; }
    // Payload bytes held for an unfinished subnegotiation.
    qsizetype held() const { return decoder_.held(); }

private:
    void negotiate(quint8 verb, quint8 option, QByteArray& toSend);
    void comPortReply(QByteArrayView payload, Step& step);

    Telnet::Decoder decoder_;
    // Options asked for by this side and agreed, on this side (WILL) and the
    // server's (DO).
    std::bitset<256> localAsked_;
    std::bitset<256> localOn_;
    std::bitset<256> remoteAsked_;
    std::bitset<256> remoteOn_;
    bool refused_ = false;

    bool lineDue_ = false; // the line is asked for when the option is taken
    LineSettings line_;
    LineSettings::FlowControl flow_ = LineSettings::FlowControl::None;

    // Line-setting answers awaited, by command code, and what came.
    std::bitset<8> awaited_;
    quint32 answers_[8] = {};
    quint8 modemState_ = 0;
};
