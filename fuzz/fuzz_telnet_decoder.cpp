// The telnet decoder on any byte stream a server may send, cut into pieces
// anywhere: the data bytes and commands must be those a whole-stream reference
// gives, the bytes held for an unfinished subnegotiation stay bounded, and the
// COM-port replies inside read without fault.

#include "fuzz/FuzzCheck.h"
#include "serial/ComPortOption.h"
#include "serial/TelnetCodec.h"

#include <QByteArray>
#include <QList>

namespace {

using Telnet::Command;

struct Decoded {
    QByteArray data;
    QList<Command> commands;
};

// Reads the whole stream with lookahead instead of a state machine; an
// unfinished sequence at the end gives nothing.
Decoded reference(const QByteArray& s) {
    Decoded out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return quint8(s[k]); };
    while (i < n) {
        if (at(i) != Telnet::Iac) {
            out.data.append(s[i]);
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        const quint8 c = at(i + 1);
        if (c == Telnet::Iac) {
            out.data.append(char(0xFF));
            i += 2;
        } else if (c >= Telnet::Will) {
            if (i + 2 >= n)
                break;
            out.commands.append(Command{c, at(i + 2), {}});
            i += 3;
        } else if (c == Telnet::Sb) {
            if (i + 2 >= n)
                break;
            Command sub{Telnet::Sb, at(i + 2), {}};
            qsizetype j = i + 3;
            bool finished = false;
            while (j < n) {
                if (at(j) != Telnet::Iac) {
                    sub.payload.append(s[j]);
                    ++j;
                } else if (j + 1 >= n) {
                    j = n;
                } else if (at(j + 1) == Telnet::Iac) {
                    sub.payload.append(char(0xFF));
                    j += 2;
                } else if (at(j + 1) == Telnet::Se) {
                    if (sub.payload.size() <= Telnet::Decoder::MaxPayload)
                        out.commands.append(sub);
                    j += 2;
                    finished = true;
                    break;
                } else {
                    // Another command cuts the subnegotiation; it is read as such.
                    finished = true;
                    break;
                }
            }
            if (!finished)
                break;
            i = j;
        } else {
            i += 2;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte seeds the cut lengths, 0 to 15 bytes, empty pieces too.
    quint32 cuts = data[0] * 2654435761u + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    Telnet::Decoder decoder;
    Decoded pieces;
    qsizetype at = 0;
    while (at < stream.size()) {
        cuts = cuts * 1103515245u + 12345u;
        const qsizetype length = qMin<qsizetype>((cuts >> 16) % 16, stream.size() - at);
        decoder.decode(QByteArrayView(stream).sliced(at, length), pieces.data, pieces.commands);
        FUZZ_CHECK(decoder.held() <= Telnet::Decoder::MaxPayload);
        at += length;
    }

    const Decoded whole = reference(stream);
    FUZZ_CHECK(pieces.data == whole.data);
    FUZZ_CHECK(pieces.commands == whole.commands);
    FUZZ_CHECK(pieces.data.size() <= stream.size());

    for (const Command& command : std::as_const(pieces.commands)) {
        FUZZ_CHECK(command.payload.size() <= Telnet::Decoder::MaxPayload);
        if (command.verb != Telnet::Sb)
            continue;
        const auto reply = ComPortOption::parseReply(command.payload);
        if (reply && reply->command == ComPortOption::SetBaudRate) {
            QByteArray again = ComPortOption::setBaudRate(reply->value);
            again[0] = char(again[0] + ComPortOption::ServerOffset);
            FUZZ_CHECK(again == command.payload);
        }
    }
    return 0;
}
