// The tables join byte strings with +; the string builder's lazy type would
// not match their columns.
#undef QT_USE_QSTRINGBUILDER

#include "serial/ComPortOption.h"
#include "serial/ComPortSession.h"
#include "serial/TelnetCodec.h"

#include <QTest>

// The client side of an RFC 2217 session checked from bytes alone: what the
// server sends, what the session answers, and how it judges the line answers.
namespace {

using Flow = LineSettings::FlowControl;
using namespace ComPortOption;

QByteArray neg(quint8 verb, quint8 option) {
    return Telnet::negotiation(verb, option);
}

// A server message: the answer to a command, with its value bytes.
QByteArray reply(quint8 command, const QByteArray& value) {
    // The server answers a command under its code plus ServerOffset, followed by the value bytes.
    return Telnet::subnegotiation(Option,
                                  QByteArray(QByteArray(1, char(command + ServerOffset)) + value));
}

QByteArray byte(quint8 value) {
    return QByteArray(1, char(value));
}

QByteArray baud(quint32 value) {
    // The value bytes of a baud request, without its leading command byte.
    return setBaudRate(value).mid(1);
}

QByteArray request(const QByteArray& payload) {
    return Telnet::subnegotiation(Option, payload);
}

// The answers a server gives that keeps the line asked for.
QByteArray echoed(const LineSettings& line, Flow flow) {
    // Answers for all five settings in the order baud, data size, parity, stop size and flow
    // control, each echoing the asked value.
    return reply(SetBaudRate, baud(quint32(line.baudRate))) +
           reply(SetDataSize, byte(quint8(line.dataBits))) +
           reply(SetParity, byte(parityCode(line.parity))) +
           reply(SetStopSize, byte(stopSizeCode(line.stopBits))) +
           reply(SetControl, byte(flowControlCode(flow)));
}

LineSettings line(const QString& text) {
    // Text that does not parse gives a default-constructed LineSettings instead of failing.
    return LineSettings::parse(text).value_or(LineSettings{});
}

// Holds what feedInPieces gathers. data holds the plain bytes the session passes through, sent
// holds the bytes it wants written back, and modemChanged is the OR of the changed modem bits over
// every piece.
struct Fed {
    QByteArray data;
    QByteArray sent;
    quint8 modemChanged = 0;
};

// Feeds the server's bytes cut into pieces of the given size (0: whole).
Fed feedInPieces(ComPortSession& session, const QByteArray& stream, int pieceSize) {
    Fed out;
    // A size of 0 feeds the whole stream at once, and qMax keeps the step at least 1. A 10-byte
    // stream with size 3 goes in as 3, 3, 3 and 1 bytes.
    const qsizetype step = pieceSize > 0 ? pieceSize : qMax<qsizetype>(1, stream.size());
    for (qsizetype at = 0; at < stream.size(); at += step) {
        const auto s = session.feed(
            QByteArrayView(stream).sliced(at, qMin(step, stream.size() - at)), out.data);
        out.sent += s.toSend;
        out.modemChanged |= s.modemChanged;
    }
    return out;
}

} // namespace

class TestComPortSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offerAsksForTheOptionsUsed();
    void negotiation_data();
    void negotiation();
    void lineAnswers_data();
    void lineAnswers();
    void modemLines_data();
    void modemLines();
};

void TestComPortSession::offerAsksForTheOptionsUsed() {
    ComPortSession session;
    // The opening offer sends WILL for binary, suppress-go-ahead and the COM-PORT option, and DO
    // for binary and suppress-go-ahead only.
    QCOMPARE(session.start(line("9600,N,8,1"), Flow::None),
             neg(Telnet::Will, Telnet::OptionBinary) +
                 neg(Telnet::Will, Telnet::OptionSuppressGoAhead) + neg(Telnet::Will, Option) +
                 neg(Telnet::Do, Telnet::OptionBinary) +
                 neg(Telnet::Do, Telnet::OptionSuppressGoAhead));
    // Before any server reply, the option is neither agreed nor refused.
    QVERIFY(!session.agreed());
    QVERIFY(!session.refused());
}

void TestComPortSession::negotiation_data() {
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QByteArray>("data");

    // The requests the session sends once the server takes the option, for the 19200,E,7,2 line
    // with RTS/CTS that negotiation() starts.
    const QByteArray lineRequest = request(setBaudRate(19200)) + request(setDataSize(7)) +
                                   request(setParity(LineSettings::Parity::Even)) +
                                   request(setStopSize(LineSettings::StopBits::Two)) +
                                   request(setFlowControl(Flow::RtsCts));

    // Replies to the session's own offers draw nothing back except the line request, which follows
    // DO for the COM-PORT option.
    QTest::newRow("server takes every option offered")
        << neg(Telnet::Do, Telnet::OptionBinary) + neg(Telnet::Do, Telnet::OptionSuppressGoAhead) +
               neg(Telnet::Do, Option) + neg(Telnet::Will, Telnet::OptionBinary) +
               neg(Telnet::Will, Telnet::OptionSuppressGoAhead)
        << lineRequest << true << false << QByteArray();
    QTest::newRow("line asked once, however often the option is taken")
        << neg(Telnet::Do, Option) + neg(Telnet::Do, Option) << lineRequest << true << false
        << QByteArray();
    QTest::newRow("server refuses the option (DONT)")
        << neg(Telnet::Dont, Option) << QByteArray() << false << true << QByteArray();
    QTest::newRow("server refuses the option (WONT)")
        << neg(Telnet::Wont, Option) << QByteArray() << false << true << QByteArray();
    // After a DONT, the session acknowledges with WONT and counts as refused, not agreed.
    QTest::newRow("server takes the option, then drops it")
        << neg(Telnet::Do, Option) + neg(Telnet::Dont, Option)
        << lineRequest + neg(Telnet::Wont, Option) << false << true << QByteArray();
    // The server's WILL is accepted with DO but does not count as agreed.
    QTest::newRow("server's own offer of the option is welcome")
        << neg(Telnet::Will, Option) << neg(Telnet::Do, Option) << false << false << QByteArray();
    // Options the session never offered are declined: WILL with DONT, and DO with WONT.
    QTest::newRow("other options of the server are refused")
        << neg(Telnet::Will, 1) + neg(Telnet::Do, 24)
        << neg(Telnet::Dont, 1) + neg(Telnet::Wont, 24) << false << false << QByteArray();
    // Plain data around a command passes through, and the doubled 0xFF stands for one data byte,
    // giving a, b, 0xFF, c.
    QTest::newRow("data and a doubled IAC between commands")
        << QByteArray("ab") + neg(Telnet::Do, Option) +
               QByteArray("\xFF\xFF"
                          "c",
                          3)
        << lineRequest << true << false
        << QByteArray("ab\xFF"
                      "c",
                      4);
}

void TestComPortSession::negotiation() {
    QFETCH(QByteArray, server);
    QFETCH(QByteArray, answer);
    QFETCH(bool, agreed);
    QFETCH(bool, refused);
    QFETCH(QByteArray, data);

    // Each row is fed whole, a byte at a time, and three bytes at a time, so commands cut across
    // feed calls must be joined. A held() of 0 means nothing is left buffered.
    for (const int piece : {0, 1, 3}) {
        ComPortSession session;
        session.start(line("19200,E,7,2"), Flow::RtsCts);
        const Fed fed = feedInPieces(session, server, piece);
        QCOMPARE(fed.sent, answer);
        QCOMPARE(session.agreed(), agreed);
        QCOMPARE(session.refused(), refused);
        QCOMPARE(fed.data, data);
        QCOMPARE(session.held(), 0);
    }
}

void TestComPortSession::lineAnswers_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("kept");

    // All these answers echo the asked values; later rows replace or drop parts of this stream.
    const QByteArray all = echoed(line("115200,O,8,1"), Flow::XonXoff);
    QTest::newRow("every value as asked") << "115200,O,8,1" << Flow::XonXoff << all << true << true;
    QTest::newRow("answers in another order")
        << "115200,O,8,1" << Flow::XonXoff
        << reply(SetControl, byte(FlowXonXoff)) + reply(SetStopSize, byte(StopOne)) +
               reply(SetParity, byte(ParityOdd)) + reply(SetDataSize, byte(8)) +
               reply(SetBaudRate, baud(115200))
        << true << true;
    QTest::newRow("speed the server rounds")
        << "115200,O,8,1" << Flow::XonXoff
        << reply(SetBaudRate, baud(111111)) + all.mid(reply(SetBaudRate, baud(115200)).size())
        << true << false;
    QTest::newRow("parity the server cannot make")
        << "9600,M,7,1" << Flow::None << echoed(line("9600,N,7,1"), Flow::None) << true << false;
    QTest::newRow("stop bits the server cannot make")
        << "9600,N,8,1.5" << Flow::None << echoed(line("9600,N,8,2"), Flow::None) << true << false;
    QTest::newRow("flow control the server cannot make")
        << "9600,N,8,1" << Flow::RtsCts << echoed(line("9600,N,8,1"), Flow::None) << true << false;
    QTest::newRow("one answer missing")
        << "9600,N,8,1" << Flow::None
        << echoed(line("9600,N,8,1"), Flow::None).chopped(reply(SetControl, byte(1)).size())
        << false << false;
    // RtsOn is an output-line value under SET-CONTROL, so it does not stand in for the missing
    // flow-control answer.
    QTest::newRow("an output-line answer is no flow-control answer")
        << "9600,N,8,1" << Flow::None
        << echoed(line("9600,N,8,1"), Flow::None).chopped(reply(SetControl, byte(1)).size()) +
               reply(SetControl, byte(RtsOn))
        << false << false;
    QTest::newRow("a baud answer of the wrong length is no answer")
        << "9600,N,8,1" << Flow::None
        << reply(SetBaudRate, QByteArray("\x00\x25", 2)) +
               echoed(line("9600,N,8,1"), Flow::None).mid(reply(SetBaudRate, baud(9600)).size())
        << false << false;
    // A later parity answer that differs from the first does not change the match, which is judged
    // on the first.
    QTest::newRow("a second answer does not change the first")
        << "9600,N,8,1" << Flow::None
        << echoed(line("9600,N,8,1"), Flow::None) + reply(SetParity, byte(ParityEven)) << true
        << true;
}

void TestComPortSession::lineAnswers() {
    QFETCH(QString, settings);
    QFETCH(Flow, flow);
    QFETCH(QByteArray, answers);
    QFETCH(bool, answered);
    QFETCH(bool, kept);

    const LineSettings asked = line(settings);
    for (const int piece : {0, 1}) {
        ComPortSession session;
        session.start(asked, flow);
        // The server's DO makes the session send its line request, which the first check confirms;
        // no answers are in yet.
        const Fed taken = feedInPieces(session, neg(Telnet::Do, Option), 0);
        QVERIFY(!taken.sent.isEmpty());
        QVERIFY(!session.answered());
        const Fed fed = feedInPieces(session, answers, piece);
        // Line answers draw no reply from the session.
        QCOMPARE(fed.sent, QByteArray());
        QCOMPARE(session.answered(), answered);
        QCOMPARE(session.answersMatch(asked, flow), kept);
    }
}

void TestComPortSession::modemLines_data() {
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<quint8>("changed");
    QTest::addColumn<quint8>("state");

    // changed holds the watched lines that changed. state holds the byte as received, with the
    // delta and 0x40 bits included, since neither is reported as changed.
    QTest::newRow("CTS comes") << reply(NotifyModemState, byte(CtsBit | CtsDelta)) << quint8(CtsBit)
                               << quint8(CtsBit | CtsDelta);
    QTest::newRow("CD and DSR come, ring is not watched")
        << reply(NotifyModemState, byte(CdBit | DsrBit | 0x40)) << quint8(CdBit | DsrBit)
        << quint8(CdBit | DsrBit | 0x40);
    // DSR rises and falls within one feed; it still counts as changed, while the final state is 0.
    QTest::newRow("DSR comes and goes in one piece")
        << reply(NotifyModemState, byte(DsrBit)) + reply(NotifyModemState, byte(0))
        << quint8(DsrBit) << quint8(0);
    QTest::newRow("no change") << reply(NotifyModemState, byte(0)) << quint8(0) << quint8(0);
}

void TestComPortSession::modemLines() {
    QFETCH(QByteArray, server);
    QFETCH(quint8, changed);
    QFETCH(quint8, state);

    ComPortSession session;
    session.start(line("9600,N,8,1"), Flow::None);
    const Fed fed = feedInPieces(session, server, 0);
    QCOMPARE(fed.modemChanged, changed);
    QCOMPARE(session.modemState(), state);
    // Modem notifications draw no reply.
    QCOMPARE(fed.sent, QByteArray());
    QVERIFY(session.answered());
}

QTEST_GUILESS_MAIN(TestComPortSession)
#include "tst_comportsession.moc"
