/*
 * Tests the Telnet escaping and decoding, the com-port option message builders and reply parser,
 * and the network address parser, all without a QApplication. decodeInPieces feeds one Decoder
 * successive slices of a stream and gathers its data and commands. Each stream is checked both
 * whole and cut into small pieces, and equal results show that the decoder carries half-read
 * escapes and commands across calls. Each _data method adds the columns and rows that its paired
 * test fetches.
 */
#include "serial/ComPortOption.h"
#include "serial/NetworkAddress.h"
#include "serial/TelnetCodec.h"

#include <QTest>

using Telnet::Command;

namespace {

// Each int is narrowed to char, so bytes from 128 to 255 can be written as plain numbers.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

struct Decoded {
    QByteArray data;
    QList<Command> commands;
};

// Feeds the stream cut into pieces of the given size (0: whole).
Decoded decodeInPieces(const QByteArray& stream, int pieceSize) {
    Telnet::Decoder decoder;
    Decoded out;
    // Size 0 feeds the whole stream in one call; qMax keeps the step at 1 or more, so an empty
    // stream just skips the loop.
    const qsizetype step = pieceSize > 0 ? pieceSize : qMax<qsizetype>(1, stream.size());
    // The last slice is shorter: 12 bytes cut by 5 give slices of 5, 5 and 2.
    for (qsizetype at = 0; at < stream.size(); at += step)
        decoder.decode(QByteArrayView(stream).sliced(at, qMin(step, stream.size() - at)), out.data,
                       out.commands);
    return out;
}

} // namespace

class TestTelnetCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyDataByteRoundTrips();
    void streamsDecodeTheSameHoweverCut_data();
    void streamsDecodeTheSameHoweverCut();
    void overlongSubnegotiationIsDroppedWhole();
    void comPortMessages_data();
    void comPortMessages();
    void serverRepliesParse_data();
    void serverRepliesParse();
    void networkAddresses_data();
    void networkAddresses();
};

void TestTelnetCodec::everyDataByteRoundTrips() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Together with the 0xFF from the 0 to 255 run, this makes four 0xFF bytes.
    all += bytes({0xFF, 0xFF, 0xFF});
    const QByteArray wire = Telnet::escaped(all);
    // Escaping doubles each 0xFF, so 259 bytes with four of them become 263 on the wire.
    QCOMPARE(wire.size(), all.size() + 4);
    // Pieces of 1 and 2 bytes split doubled pairs across decode calls.
    for (const int piece : {0, 1, 2, 7}) {
        const Decoded decoded = decodeInPieces(wire, piece);
        QCOMPARE(decoded.data, all);
        QVERIFY(decoded.commands.isEmpty());
    }
}

void TestTelnetCodec::streamsDecodeTheSameHoweverCut_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<Command>>("commands");

    // Commands come out in stream order, while the data bytes around them join into one run.
    QTest::newRow("negotiation between data")
        << bytes({'A', 255, 253, 0, 'B', 255, 251, 44, 'C'}) << QByteArray("ABC")
        << QList<Command>{{Telnet::Do, 0, {}}, {Telnet::Will, 44, {}}};
    // Inside a subnegotiation, a doubled 255 yields a single 255 in the payload.
    QTest::newRow("subnegotiation with escaped IAC")
        << bytes({255, 250, 44, 101, 0, 0, 255, 255, 0, 255, 240, 'x'}) << QByteArray("x")
        << QList<Command>{{Telnet::Sb, 44, bytes({101, 0, 0, 255, 0})}};
    QTest::newRow("two-byte commands are dropped")
        << bytes({'a', 255, 241, 'b', 255, 249, 255, 240, 'c'}) << QByteArray("abc")
        << QList<Command>{};
    QTest::newRow("IAC before a non-command byte drops both")
        << bytes({'a', 255, 'q', 'b'}) << QByteArray("ab") << QList<Command>{};
    QTest::newRow("command inside a subnegotiation ends it")
        << bytes({255, 250, 44, 107, 255, 253, 3, 'z'}) << QByteArray("z")
        << QList<Command>{{Telnet::Do, 3, {}}};
    QTest::newRow("IAC SB IAC inside ends without a command")
        << bytes({255, 250, 44, 1, 255, 255, 255, 1, 'y'}) << QByteArray("y") << QList<Command>{};
    // Nothing closes the subnegotiation, so 'm' and 'n' never reach the data and no command is
    // produced.
    QTest::newRow("unfinished subnegotiation holds no data")
        << bytes({'k', 255, 250, 44, 'm', 'n'}) << QByteArray("k") << QList<Command>{};
    QTest::newRow("empty subnegotiation")
        << bytes({255, 250, 44, 255, 240}) << QByteArray() << QList<Command>{{Telnet::Sb, 44, {}}};
}

void TestTelnetCodec::streamsDecodeTheSameHoweverCut() {
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, data);
    QFETCH(QList<Command>, commands);
    // Pieces of 1, 2 and 3 bytes split every two- and three-byte sequence somewhere.
    for (const int piece : {0, 1, 2, 3}) {
        const Decoded decoded = decodeInPieces(stream, piece);
        QCOMPARE(decoded.data, data);
        QCOMPARE(decoded.commands, commands);
    }
}

void TestTelnetCodec::overlongSubnegotiationIsDroppedWhole() {
    QByteArray stream = bytes({255, 250, 44});
    stream += QByteArray(Telnet::Decoder::MaxPayload, 'p');
    // The payload is MaxPayload bytes plus one escaped 255, one byte over the limit; the whole
    // subnegotiation is dropped up to its end, and what follows still decodes.
    stream += bytes({255, 255});
    stream += bytes({255, 240, 'd', 255, 250, 44, 'q', 255, 240});
    // Pieces of 5 bytes cross the limit partway through a call.
    const Decoded decoded = decodeInPieces(stream, 5);
    QCOMPARE(decoded.data, QByteArray("d"));
    QCOMPARE(decoded.commands, (QList<Command>{{Telnet::Sb, 44, "q"}}));
}

void TestTelnetCodec::comPortMessages_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("wire");

    using namespace ComPortOption;
    // 115200 is 0x0001C200, sent as four big-endian bytes after command byte 1.
    QTest::newRow("baud 115200") << setBaudRate(115200) << bytes({1, 0, 0x01, 0xC2, 0x00});
    // The 255 stays unescaped in the message; escaping happens only when it is framed.
    QTest::newRow("baud with an IAC byte") << setBaudRate(0xFF00) << bytes({1, 0, 0, 0xFF, 0});
    QTest::newRow("7 data bits") << setDataSize(7) << bytes({2, 7});
    QTest::newRow("no parity") << setParityNone() << bytes({3, 1});
    QTest::newRow("one stop bit") << setStopSize(LineSettings::StopBits::One) << bytes({4, 1});
    QTest::newRow("two stop bits") << setStopSize(LineSettings::StopBits::Two) << bytes({4, 2});
    QTest::newRow("one and a half")
        << setStopSize(LineSettings::StopBits::OneAndHalf) << bytes({4, 3});
    QTest::newRow("RTS on") << setControl(RtsOn) << bytes({5, 11});
    QTest::newRow("DTR off") << setControl(DtrOff) << bytes({5, 9});
    QTest::newRow("modem mask") << setModemStateMask(WatchedModemState) << bytes({11, 0xBB});
}

void TestTelnetCodec::comPortMessages() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, wire);
    QCOMPARE(message, wire);
    // Framed, the payload travels escaped and comes back whole.
    const Decoded decoded = decodeInPieces(Telnet::subnegotiation(ComPortOption::Option, wire), 1);
    QCOMPARE(decoded.commands, (QList<Command>{{Telnet::Sb, ComPortOption::Option, wire}}));
}

void TestTelnetCodec::serverRepliesParse_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("command");
    QTest::addColumn<uint>("value");

    // Replies carry the command number plus 100, so 101 parses as command 1, and its four bytes
    // 0x00004B00 give 19200.
    QTest::newRow("baud") << bytes({101, 0, 0, 0x4B, 0}) << true << 1 << 19200u;
    QTest::newRow("data size") << bytes({102, 7}) << true << 2 << 7u;
    QTest::newRow("stop size 1.5") << bytes({104, 3}) << true << 4 << 3u;
    QTest::newRow("modem state") << bytes({107, 0xB0}) << true << 7 << 0xB0u;
    // A client-side command number, a baud value shorter than four bytes, a one-byte value with an
    // extra byte and an empty payload are all rejected.
    QTest::newRow("client command") << bytes({1, 0, 0, 0, 1}) << false << 0 << 0u;
    QTest::newRow("short baud") << bytes({101, 0, 0}) << false << 0 << 0u;
    QTest::newRow("long byte value") << bytes({102, 7, 7}) << false << 0 << 0u;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0u;
}

void TestTelnetCodec::serverRepliesParse() {
    QFETCH(QByteArray, payload);
    QFETCH(bool, valid);
    QFETCH(int, command);
    QFETCH(uint, value);
    const auto reply = ComPortOption::parseReply(payload);
    QCOMPARE(reply.has_value(), valid);
    // Rejected rows only check that nothing was parsed.
    if (!reply)
        return;
    QCOMPARE(int(reply->command), command);
    QCOMPARE(reply->value, value);
}

void TestTelnetCodec::networkAddresses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("rfc2217");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("rfc2217 by name")
        << "rfc2217://rack-3.lab:2001" << true << true << "rack-3.lab" << 2001;
    QTest::newRow("tcp IPv4") << "tcp://192.168.1.20:4001" << true << false << "192.168.1.20"
                              << 4001;
    // The brackets are stripped from the host that is returned.
    QTest::newRow("IPv6 in brackets") << "rfc2217://[::1]:7000" << true << true << "::1" << 7000;
    QTest::newRow("upper-case scheme") << "TCP://pi:23" << true << false << "pi" << 23;
    // Without brackets, an IPv6 address is rejected.
    QTest::newRow("IPv6 without brackets") << "tcp://::1:7000" << false << false << "" << 0;
    QTest::newRow("no port") << "tcp://pi" << false << false << "" << 0;
    // The port must be plain digits from 1 to 65535, so 0, 65536 and a leading plus are rejected.
    QTest::newRow("port 0") << "tcp://pi:0" << false << false << "" << 0;
    QTest::newRow("port too high") << "tcp://pi:65536" << false << false << "" << 0;
    QTest::newRow("signed port") << "tcp://pi:+80" << false << false << "" << 0;
    QTest::newRow("path after port") << "tcp://pi:80/x" << false << false << "" << 0;
    QTest::newRow("blank in host") << "tcp://my pi:80" << false << false << "" << 0;
    // Only the tcp and rfc2217 schemes are accepted, in either letter case; a bare device path or
    // udp is rejected.
    QTest::newRow("device path") << "/dev/ttyUSB0" << false << false << "" << 0;
    QTest::newRow("other scheme") << "udp://pi:80" << false << false << "" << 0;
}

void TestTelnetCodec::networkAddresses() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, rfc2217);
    QFETCH(QString, host);
    QFETCH(int, port);
    const auto address = NetworkAddress::parse(text);
    QCOMPARE(address.has_value(), valid);
    if (!address)
        return;
    QCOMPARE(address->kind == NetworkAddress::Kind::Rfc2217, rfc2217);
    QCOMPARE(address->host, host);
    QCOMPARE(int(address->port), port);
}

QTEST_APPLESS_MAIN(TestTelnetCodec)
#include "tst_telnetcodec.moc"
