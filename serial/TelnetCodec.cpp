/*
 * Builds and parses the Telnet byte stream. escaped doubles each IAC byte in data, and negotiation
 * and subnegotiation frame commands around it. Decoder splits incoming pieces into plain data and
 * commands, and keeps its state between decode calls, so a command split across two pieces is
 * completed by the next one. reset drops any partial command.
 */
#include "serial/TelnetCodec.h"

namespace Telnet {

QByteArray escaped(QByteArrayView data) {
    QByteArray out;
    // Reserves the exact output size: one extra byte for each IAC in the data.
    out.reserve(data.size() + data.count(char(Iac)));
    for (const char c : data) {
        out.append(c);
        if (quint8(c) == Iac)
            out.append(c);
    }
    return out;
}

QByteArray negotiation(quint8 verb, quint8 option) {
    const char bytes[] = {char(Iac), char(verb), char(option)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray subnegotiation(quint8 option, QByteArrayView payload) {
    const char start[] = {char(Iac), char(Sb), char(option)};
    const char end[] = {char(Iac), char(Se)};
    // The payload is escaped so that an IAC inside it cannot be read as the start of the closing
    // IAC SE.
    return QByteArray(start, sizeof start) + escaped(payload) + QByteArray(end, sizeof end);
}

void Decoder::reset() {
    state_ = State::InData;
    sub_ = {};
    subTooLong_ = false;
}

void Decoder::decode(QByteArrayView piece, QByteArray& data, QList<Command>& commands) {
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const quint8 byte = quint8(piece[i]);
        switch (state_) {
        case State::InData: {
            // Runs of plain data are copied at once: that is nearly all of a stream.
            qsizetype end = i;
            while (end < piece.size() && quint8(piece[end]) != Iac)
                ++end;
            data.append(piece.sliced(i, end - i));
            if (end < piece.size())
                state_ = State::AfterIac;
            // The loop's ++i then steps past the IAC that ended the run. When no IAC was found, i
            // reaches the end and the loop stops.
            i = end;
            break;
        }
        case State::AfterIac:
            afterIac(byte, data);
            break;
        case State::AfterVerb:
            commands.append(Command{verb_, byte, {}});
            state_ = State::InData;
            break;
        case State::SbOption:
            sub_ = Command{Sb, byte, {}};
            subTooLong_ = false;
            state_ = State::SbData;
            break;
        case State::SbData:
            if (byte == Iac) {
                state_ = State::SbIac;
            } else if (sub_.payload.size() < MaxPayload) {
                sub_.payload.append(char(byte));
            } else {
                subTooLong_ = true;
            }
            break;
        case State::SbIac:
            if (byte == Iac) {
                // A doubled IAC inside a subnegotiation is one data byte of the payload.
                if (sub_.payload.size() < MaxPayload)
                    sub_.payload.append(char(byte));
                else
                    subTooLong_ = true;
                state_ = State::SbData;
            } else if (byte == Se) {
                if (!subTooLong_)
                    commands.append(sub_);
                sub_ = {};
                state_ = State::InData;
            } else {
                // A command inside a subnegotiation ends it unfinished; the
                // command itself counts.
                sub_ = {};
                afterIac(byte, data);
            }
            break;
        }
    }
}

// Any other command byte, such as one with no option, is dropped, and decoding goes back to plain
// data.
void Decoder::afterIac(quint8 byte, QByteArray& data) {
    state_ = State::InData;
    if (byte == Iac) {
        data.append(char(byte));
    } else if (byte >= Will) {
        verb_ = byte;
        state_ = State::AfterVerb;
    } else if (byte == Sb) {
        state_ = State::SbOption;
    }
}

} // namespace Telnet
