#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Telnet framing of a byte stream: IAC escaping of data, option negotiation
// commands and subnegotiations. No option policy here; the decoder only splits
// what a server sends into data bytes and commands, whatever the pieces it
// comes in.
namespace Telnet {

inline constexpr quint8 Se = 240;
inline constexpr quint8 Sb = 250;
inline constexpr quint8 Will = 251;
inline constexpr quint8 Wont = 252;
inline constexpr quint8 Do = 253;
inline constexpr quint8 Dont = 254;
inline constexpr quint8 Iac = 255;

inline constexpr quint8 OptionBinary = 0;
inline constexpr quint8 OptionSuppressGoAhead = 3;

// A negotiation (verb Will, Wont, Do or Dont) or a whole subnegotiation (verb
// Sb, with its unescaped payload).
struct Command {
    quint8 verb = 0;
    quint8 option = 0;
    QByteArray payload;

    friend bool operator==(const Command&, const Command&) = default;
};

// Data bytes with every IAC doubled.
QByteArray escaped(QByteArrayView data);
// IAC verb option.
QByteArray negotiation(quint8 verb, quint8 option);
// IAC SB option payload IAC SE, IACs of the payload doubled.
QByteArray subnegotiation(quint8 option, QByteArrayView payload);

class Decoder {
public:
    // A longer subnegotiation is outside every option used here; it is dropped
    // whole, so that a server cannot make the decoder hold an unbounded buffer.
    static constexpr qsizetype MaxPayload = 64;

    // Decodes the next piece of the stream: data bytes are appended to data,
    // complete commands to commands. Two-byte commands (NOP, GA, ...) and IAC
    // followed by a byte that is no command are dropped.
    void decode(QByteArrayView piece, QByteArray& data, QList<Command>& commands);

    // Back to the start of a stream (a new connection).
    void reset();

    // Payload bytes held for an unfinished subnegotiation; never above MaxPayload.
    qsizetype held() const { return sub_.payload.size(); }

private:
    enum class State { InData, AfterIac, AfterVerb, SbOption, SbData, SbIac };

    void afterIac(quint8 byte, QByteArray& data);

    State state_ = State::InData;
    quint8 verb_ = 0;
    Command sub_;
    bool subTooLong_ = false;
};

} // namespace Telnet
