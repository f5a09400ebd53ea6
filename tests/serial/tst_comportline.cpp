/*
 * Opens a network port with line settings against a loopback server that speaks telnet option
 * negotiation and records the COM-PORT-OPTION values it is asked for. Each data row gives the
 * settings text, the flow control and the codes the server should see. A non-zero refused command
 * makes the server answer that command with another value. The test then checks the requested
 * values, and checks that opening either failed with SettingsRefused or succeeded with the flow
 * control kept.
 */
#include "serial/ComPortOption.h"
#include "serial/NetworkPort.h"
#include "serial/PortFailures.h"
#include "serial/TelnetCodec.h"

#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// The line requests of a network port against a small scripted RFC 2217
// server on 127.0.0.1: it records every COM-PORT-OPTION request and answers
// each with the value asked, or with the value its script gives, as a server
// does that cannot make the setting.
namespace {

using Parity = LineSettings::Parity;
using Flow = LineSettings::FlowControl;

// The only port number the port's resolver turns into the server's address; any other number gives
// an empty string.
constexpr int PortNumber = 9;

class ScriptedServer : public QObject {
public:
    // Answers to give instead of the value asked, by command.
    QMap<quint8, QByteArray> answers;
    // The values asked, by command; the last request of each, and of
    // SET-CONTROL the last flow-control request.
    QMap<quint8, QByteArray> requests;

    // Listens on any free loopback port. Each accepted connection replaces socket_ and has its
    // incoming data passed to serve.
    bool listen() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                socket_ = s;
                connect(s, &QTcpSocket::readyRead, this, [this] { serve(); });
            }
        });
        return server_.listen(QHostAddress::LocalHost);
    }
    QString address() const {
        return QStringLiteral("rfc2217://127.0.0.1:%1").arg(server_.serverPort());
    }

private:
    // Agrees to every option the client offers or asks for. Each non-empty COM-PORT-OPTION
    // subnegotiation is passed on as its command byte plus the value bytes after it.
    void serve() {
        QByteArray data;
        QList<Telnet::Command> commands;
        decoder_.decode(socket_->readAll(), data, commands);
        for (const Telnet::Command& c : std::as_const(commands)) {
            if (c.verb == Telnet::Will)
                socket_->write(Telnet::negotiation(Telnet::Do, c.option));
            else if (c.verb == Telnet::Do)
                socket_->write(Telnet::negotiation(Telnet::Will, c.option));
            else if (c.verb == Telnet::Sb && c.option == ComPortOption::Option &&
                     !c.payload.isEmpty())
                answer(quint8(c.payload[0]), c.payload.mid(1));
        }
    }
    void answer(quint8 command, const QByteArray& value) {
        // The output lines' switches share the flow control's command.
        if (command != ComPortOption::SetControl ||
            (value.size() == 1 && ComPortOption::isFlowControlValue(quint8(value[0]))))
            requests[command] = value;
        // The reply's command is the request's plus ServerOffset. Its value is the scripted answer
        // for that command if there is one, or else the value asked.
        QByteArray reply(1, char(command + ComPortOption::ServerOffset));
        reply += answers.value(command, value);
        socket_->write(Telnet::subnegotiation(ComPortOption::Option, reply));
    }

    QTcpServer server_;
    QTcpSocket* socket_ = nullptr;
    Telnet::Decoder decoder_;
};

QByteArray baudBytes(quint32 baud) {
    // setBaudRate's payload starts with its command byte; dropping it leaves the value bytes as
    // the server records and answers them.
    return ComPortOption::setBaudRate(baud).mid(1);
}

QByteArray oneByte(quint8 value) {
    return QByteArray(1, char(value));
}

} // namespace

class TestComPortLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineRequestsAndAnswers_data();
    void lineRequestsAndAnswers();
};

void TestComPortLine::lineRequestsAndAnswers_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<quint8>("parityCode");
    QTest::addColumn<quint8>("flowCode");
    QTest::addColumn<quint8>("refusedCommand"); // 0: every answer as asked
    QTest::addColumn<QByteArray>("refusedAnswer");

    using namespace ComPortOption;
    QTest::newRow("free speed, accepted")
        << "250000,N,8,1" << Flow::None << ParityNone << FlowNone << quint8(0) << QByteArray();
    QTest::newRow("even parity, RTS/CTS, accepted")
        << "9600,E,7,1" << Flow::RtsCts << ParityEven << FlowHardware << quint8(0) << QByteArray();
    QTest::newRow("odd parity, XON/XOFF, accepted") << "3000000,O,8,2" << Flow::XonXoff << ParityOdd
                                                    << FlowXonXoff << quint8(0) << QByteArray();
    QTest::newRow("mark, accepted")
        << "1200,M,7,1" << Flow::None << ParityMark << FlowNone << quint8(0) << QByteArray();
    QTest::newRow("space, accepted")
        << "921600,S,8,1" << Flow::None << ParitySpace << FlowNone << quint8(0) << QByteArray();
    // The server answers 921600 to a request for 1000000, so opening must fail with
    // SettingsRefused.
    QTest::newRow("speed rounded by the server")
        << "1000000,N,8,1" << Flow::None << ParityNone << FlowNone << quint8(SetBaudRate)
        << baudBytes(921600);
    QTest::newRow("parity refused") << "9600,E,8,1" << Flow::None << ParityEven << FlowNone
                                    << quint8(SetParity) << oneByte(ParityNone);
    QTest::newRow("flow control refused")
        << "9600,N,8,1" << Flow::RtsCts << ParityNone << FlowHardware << quint8(SetControl)
        << oneByte(FlowNone);
}

void TestComPortLine::lineRequestsAndAnswers() {
    QFETCH(QString, settings);
    QFETCH(Flow, flow);
    QFETCH(quint8, parityCode);
    QFETCH(quint8, flowCode);
    QFETCH(quint8, refusedCommand);
    QFETCH(QByteArray, refusedAnswer);

    ScriptedServer server;
    QVERIFY(server.listen());
    if (refusedCommand)
        server.answers[refusedCommand] = refusedAnswer;
    const QString address = server.address();
    NetworkPort port([&](int n) { return n == PortNumber ? address : QString(); });
    // Each setter returns no failure on success; the server's records are read only after
    // setPortOpen(true) has run.
    QVERIFY(!port.setCommPort(PortNumber));
    QVERIFY(!port.setSettings(settings));
    QVERIFY(!port.setFlowControl(flow));
    const auto failure = port.setPortOpen(true);

    const auto line = LineSettings::parse(settings);
    QVERIFY(line);
    // Every setting is asked for even in refused rows, so the requests match the settings
    // whichever command was refused.
    QCOMPARE(server.requests.value(ComPortOption::SetBaudRate), baudBytes(quint32(line->baudRate)));
    QCOMPARE(server.requests.value(ComPortOption::SetParity), oneByte(parityCode));
    QCOMPARE(server.requests.value(ComPortOption::SetDataSize), oneByte(quint8(line->dataBits)));
    QCOMPARE(server.requests.value(ComPortOption::SetControl), oneByte(flowCode));
    if (refusedCommand) {
        // A refused value is reported as SettingsRefused and leaves the port closed.
        QVERIFY(failure);
        QCOMPARE(failure->number, PortFailures::SettingsRefused);
        QVERIFY(!port.portOpen());
    } else {
        // On an unexpected failure, its description becomes the test message.
        QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
        QVERIFY(port.portOpen());
        QCOMPARE(port.flowControl(), flow);
    }
}

QTEST_GUILESS_MAIN(TestComPortLine)
#include "tst_comportline.moc"
