#include "PanelDriving.h"

#include "app/SignalHandling.h"
#include "app/WindowAreas.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryBase.h"
#include "serial/DeviceSpeed.h"
#include "serial/NetworkPort.h"
#include "serial/SerialPort.h"
#include "serial/window/PortConnection.h"
#include "serial/window/PortOptions.h"
#include "serial/window/SerialChannels.h"
#include "support/ScriptedServer.h"
#include "support/WindowFixture.h"
#include "support/WindowSer2Net.h"
#include "transmit/SendWindowKit.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/ioctl.h>
#include <termios.h>

// The window with COM5 mapped to ser2net on 127.0.0.1, which serves the
// pseudo-terminal of COM3 with the modem-line shim loaded: the test plays the
// device on the pty's master and its lines in the shim's state file.
namespace {

constexpr int NetworkNumber = 5;
constexpr int ScriptedNumber = 6;
constexpr int WaitMs = 5000;
// How long the tests watch for tries that should not come.
constexpr int WatchMs = 2000;

const QByteArray DeviceMissing = "Device open failure: Value or file not found\r\n";
const QString ClosedAtOnce = QStringLiteral("Сервер закрыл соединение");
const QString TakenOver = QStringLiteral("Порт занят другим клиентом");

using namespace PanelDriving;

class NetworkWindow {
public:
    explicit NetworkWindow(Ser2NetServer::Kind kind = Ser2NetServer::Kind::Rfc2217)
        : net(fx, NetworkNumber, kind, WindowSer2Net::Lines::Shim) {
        started = net.start();
        scanMappedPorts(fx, 1);
    }

    void mapCom(int n, const QString& target) {
        fx.mapPort(n, target);
        scanMappedPorts(fx, 1);
    }

    PtyPair& device() { return net.device(); }
    Ser2NetServer& server() { return net.server(); }
    SerialPort& port() { return fx.form().MSComm1(); }
    int modemBits() { return net.modemBits(); }
    void setModemBits(int bits) { net.setModemBits(bits); }

    WindowFixture fx;
    WindowSer2Net net;
    bool started = false;
};

// More than a greeting: the connection has been used.
QByteArray someData() {
    return QByteArray(1024, 'd') + "\r\n";
}

// Numbered lines of text, `size` bytes in all, the last one "END".
QByteArray numberedLines(qsizetype size) {
    QByteArray text;
    const QByteArray end = "END\r\n";
    for (int i = 0; text.size() + 64 + end.size() <= size; ++i)
        text += QByteArray::number(i).rightJustified(62, '.') + "\r\n";
    text += QByteArray(size - text.size() - end.size(), '.');
    return text + end;
}

PortConnection& connection1(WindowFixture& fx) {
    return fx.form().areas().serialChannels->connection1();
}

bool lit(MainControls& c, QLabel* led) {
    return led->pixmap().toImage() == c.imgLed[1]->pixmap().toImage();
}

} // namespace

class NetworkWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void listedWithItsAddressWithoutConnecting();
    void bytesBothWaysThroughTheWindow();
    void panelSettingsReachTheDevice();
    void lineSwitchesAndIndicatorsWork();
    void dialogLineTravelsOverRfc2217Only_data();
    void dialogLineTravelsOverRfc2217Only();
    void droppedConnectionClosesThePanelWithOneRecord();
    void serverThatDoesNotAnswerFailsWithinTheBound();
    void serverThatClosesAtOnceFailsTheOpening_data();
    void serverThatClosesAtOnceFailsTheOpening();
    void ser2netWithoutItsDeviceFailsTheOpening_data();
    void ser2netWithoutItsDeviceFailsTheOpening();
    void lostServerIsTriedAtAPaceWithOneRecord();
    void portTakenByAnotherClientIsNotTakenBack();
    void anOpeningIsCalledOff_data();
    void anOpeningIsCalledOff();
    void serverThatFloodsIsCutOff_data();
    void serverThatFloodsIsCutOff();
    void packetEndTakesEveryByteThatArrived();
    void everyByteBeforeTheCloseIsShown_data();
    void everyByteBeforeTheCloseIsShown();
};

void NetworkWindowTest::init() {
    if (!Ser2NetServer::installed())
        QSKIP("ser2net is not installed (scripts/setup.sh installs it)");
}

void NetworkWindowTest::listedWithItsAddressWithoutConnecting() {
    NetworkWindow w;
    QVERIFY2(w.started, w.server().output().constData());
    Com_bo* list = w.fx.ui().Combo1;
    QVERIFY(list->setText(QStringLiteral("COM5")));
    Q_EMIT list->Click();
    QCOMPARE(list->toolTip(), w.server().address());
    QTest::qWait(200);
    QCOMPARE(w.server().clients(), 0);
}

void NetworkWindowTest::bytesBothWaysThroughTheWindow() {
    NetworkWindow w;
    QVERIFY2(w.started, w.server().output().constData());
    SendWindowKit::chooseView(w.fx, 1, true);
    w.fx.connectPort(1, NetworkNumber);
    QVERIFY(w.port().portOpen());
    QCOMPARE(w.server().clients(), 1);

    SendWindowKit::typeInto(*w.fx.ui().Text2, QStringLiteral("00 FF 41 FF FF 0D"));
    QTest::mouseClick(w.fx.ui().Command1, Qt::LeftButton);
    QCOMPARE(w.device().readMaster(WaitMs, 6), QByteArray("\x00\xFF\x41\xFF\xFF\x0D", 6));

    QVERIFY(w.device().writeMaster(QByteArray("\xFF\x00\xFE\xFF", 4)));
    QTRY_VERIFY_WITH_TIMEOUT(w.fx.ui().txtTerminal->text().startsWith("FF 00 FE FF "), WaitMs);
    QVERIFY(w.fx.errorLogLines().isEmpty());
}

void NetworkWindowTest::panelSettingsReachTheDevice() {
    NetworkWindow w;
    QVERIFY2(w.started, w.server().output().constData());
    SendWindowKit::chooseView(w.fx, 1, false);
    chooseLine(w.fx, 1, 4, 3, 2); // 19200, 8 data bits, 2 stop bits
    w.fx.connectPort(1, NetworkNumber);
    QVERIFY(w.port().portOpen());
    QCOMPARE(int(w.device().speed()), int(B19200));
    QVERIFY(w.device().twoStopBits());

    // A speed change on the open port reconnects with the new speed.
    QTest::mouseClick(w.fx.ui().comps_ports[5], Qt::LeftButton, {}, QPoint(6, 6));
    QTRY_VERIFY_WITH_TIMEOUT(w.port().portOpen(), WaitMs);
    QCOMPARE(w.port().settings(), QStringLiteral("38400,N,8,2"));
    QCOMPARE(int(w.device().speed()), int(B38400));

    // Closed, then opened with one stop bit.
    clickConnect(w.fx, 1);
    QVERIFY(!w.port().portOpen());
    chooseLine(w.fx, 1, 5, 3, 0);
    clickConnect(w.fx, 1);
    QTRY_VERIFY_WITH_TIMEOUT(w.port().portOpen(), WaitMs);
    QVERIFY(!w.device().twoStopBits());
    QVERIFY(w.device().writeMaster("ok"));
    QTRY_VERIFY2_WITH_TIMEOUT(w.fx.ui().txtTerminal->text().contains("ok"),
                              qPrintable(w.fx.ui().txtTerminal->text()), WaitMs);
    QVERIFY2(w.fx.errorLogLines().isEmpty(), qPrintable(w.fx.errorLogLines().join('\n')));
}

void NetworkWindowTest::dialogLineTravelsOverRfc2217Only_data() {
    QTest::addColumn<Ser2NetServer::Kind>("kind");
    QTest::newRow("rfc2217") << Ser2NetServer::Kind::Rfc2217;
    QTest::newRow("raw tcp") << Ser2NetServer::Kind::RawTcp;
}

// The dialog's speed and flow control reach the far device over RFC 2217; over
// raw TCP the status says that the server sets the line.
void NetworkWindowTest::dialogLineTravelsOverRfc2217Only() {
    QFETCH(Ser2NetServer::Kind, kind);
    NetworkWindow w(kind);
    QVERIFY2(w.started, w.server().output().constData());
    PortOptions& options = w.fx.form().areas().serialChannels->portOptions1();
    options.open();
    options.lineSection().speedField()->setText(QStringLiteral("250000"));
    options.lineSection().flowList()->setCurrentIndex(int(LineSettings::FlowControl::RtsCts));
    QTest::keyClick(options.lineSection().speedField(), Qt::Key_Return);
    w.fx.connectPort(1, NetworkNumber);
    QVERIFY(w.port().portOpen());

    termios tio{};
    QCOMPARE(::tcgetattr(w.device().slaveFd(), &tio), 0);
    const QString tip = w.fx.ui().Label_Connect->toolTip();
    if (kind == Ser2NetServer::Kind::Rfc2217) {
        QCOMPARE(DeviceSpeed::read(w.device().slaveFd()), 250000);
        QVERIFY(tio.c_cflag & CRTSCTS);
        QVERIFY(!tip.contains(QStringLiteral("сервер")));
    } else {
        QVERIFY(DeviceSpeed::read(w.device().slaveFd()) != 250000);
        QVERIFY2(tip.contains(QStringLiteral("задаёт сервер")), qPrintable(tip));
    }
    QVERIFY2(w.fx.errorLogLines().isEmpty(), qPrintable(w.fx.errorLogLines().join('\n')));
}

void NetworkWindowTest::lineSwitchesAndIndicatorsWork() {
    NetworkWindow w;
    QVERIFY2(w.started, w.server().output().constData());
    MainControls& c = w.fx.ui();
    w.fx.connectPort(1, NetworkNumber);
    QVERIFY(w.port().portOpen());

    QTest::mouseClick(c.imgRTS, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w.modemBits() & (TIOCM_RTS | TIOCM_DTR), TIOCM_RTS, WaitMs);
    QVERIFY(lit(c, c.imgRTS));
    QTest::mouseClick(c.imgDTR, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w.modemBits() & (TIOCM_RTS | TIOCM_DTR), TIOCM_RTS | TIOCM_DTR,
                              WaitMs);
    QTest::mouseClick(c.imgRTS, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w.modemBits() & (TIOCM_RTS | TIOCM_DTR), TIOCM_DTR, WaitMs);

    QVERIFY(!lit(c, c.imgCTS));
    w.setModemBits(w.modemBits() | TIOCM_CTS | TIOCM_CAR);
    QTRY_VERIFY_WITH_TIMEOUT(lit(c, c.imgCTS) && lit(c, c.imgCD), WaitMs);
    QVERIFY(!lit(c, c.imgDSR));
}

void NetworkWindowTest::droppedConnectionClosesThePanelWithOneRecord() {
    NetworkWindow w;
    QVERIFY2(w.started, w.server().output().constData());
    SendWindowKit::chooseView(w.fx, 1, false);
    w.fx.connectPort(1, NetworkNumber);
    QVERIFY(w.port().portOpen());
    QVERIFY(w.device().writeMaster(someData()));
    QTRY_VERIFY_WITH_TIMEOUT(w.fx.ui().txtTerminal->text().contains("ddd"), WaitMs);

    w.server().stop();
    QTRY_COMPARE_WITH_TIMEOUT(w.fx.ui().ssxpbut1->Caption(), QStringLiteral("Подключить"), WaitMs);
    QVERIFY(!w.port().portOpen());
    QTest::qWait(300);
    const QStringList lines = w.fx.errorLogLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].contains(",\"MSComm1_OnComm\",\"Ошибка приёма данных COM-1\""));
}

// The window keeps running while the port waits; the click returns within 3 s.
void NetworkWindowTest::serverThatDoesNotAnswerFailsWithinTheBound() {
    NetworkWindow w;
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    w.mapCom(6, QStringLiteral("rfc2217://127.0.0.1:%1").arg(silent.serverPort()));

    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer clock;
    clock.start();
    w.fx.connectPort(1, 6);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    QVERIFY(ticks > 0);
    QVERIFY(!w.port().portOpen());
    // The panel stays closed and says why.
    QCOMPARE(w.fx.ui().ssxpbut1->Caption(), QStringLiteral("Подключить"));
    QCOMPARE(w.fx.ui().Label_Connect->text(), QStringLiteral("Сервер не отвечает"));
    const QStringList lines = w.fx.errorLogLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].contains("\"Get_COM\",\"Ошибка подключения с COM порту\""));
}

void NetworkWindowTest::serverThatClosesAtOnceFailsTheOpening_data() {
    QTest::addColumn<bool>("rfc2217");
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<QString>("status");
    QTest::newRow("tcp, device missing") << false << DeviceMissing << ClosedAtOnce;
    QTest::newRow("rfc2217, device missing") << true << DeviceMissing << ClosedAtOnce;
    QTest::newRow("tcp, without a word") << false << QByteArray() << ClosedAtOnce;
    QTest::newRow("tcp, port held") << false << QByteArray("Port already in use\r\n") << TakenOver;
    QTest::newRow("rfc2217, port held")
        << true << QByteArray("Port's device already in use\r\n") << TakenOver;
}

// A failed opening: one record with the server's words, the reason on the
// panel, and no tries of its own.
void NetworkWindowTest::serverThatClosesAtOnceFailsTheOpening() {
    QFETCH(bool, rfc2217);
    QFETCH(QByteArray, words);
    QFETCH(QString, status);
    NetworkWindow w;
    ScriptedServer server;
    server.setMode(ScriptedServer::Mode::Refuse, words);
    w.mapCom(ScriptedNumber, server.address(rfc2217));

    w.fx.connectPort(1, ScriptedNumber);
    QTRY_COMPARE_WITH_TIMEOUT(w.fx.ui().Label_Connect->text(), status, WaitMs);
    QTest::qWait(WatchMs);
    QCOMPARE(server.connections(), 1);
    QCOMPARE(w.fx.ui().ssxpbut1->Caption(), PortConnection::ClosedCaption);
    QVERIFY(!w.port().portOpen());
    QVERIFY(!connection1(w.fx).waiting());
    const QStringList lines = w.fx.errorLogLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QString::fromLatin1(words.trimmed())), qPrintable(lines[0]));
    QVERIFY(lines[0].contains("\"Get_COM\",\"Ошибка подключения с COM порту\""));
}

void NetworkWindowTest::ser2netWithoutItsDeviceFailsTheOpening_data() {
    QTest::addColumn<Ser2NetServer::Kind>("kind");
    QTest::newRow("tcp") << Ser2NetServer::Kind::RawTcp;
    QTest::newRow("rfc2217") << Ser2NetServer::Kind::Rfc2217;
}

void NetworkWindowTest::ser2netWithoutItsDeviceFailsTheOpening() {
    QFETCH(Ser2NetServer::Kind, kind);
    NetworkWindow w;
    Ser2NetServer server(w.fx.folder().file(QStringLiteral("unplugged-adapter")), kind);
    QVERIFY2(server.start(), server.output().constData());
    w.mapCom(ScriptedNumber, server.address());

    w.fx.connectPort(1, ScriptedNumber);
    QTRY_COMPARE_WITH_TIMEOUT(w.fx.ui().Label_Connect->text(), ClosedAtOnce, WaitMs);
    QTest::qWait(WatchMs);
    QVERIFY(!w.port().portOpen());
    const QStringList lines = w.fx.errorLogLines();
    QCOMPARE(lines.size(), 1);
    // Over RFC 2217 the port's option offer may reach ser2net after it has
    // closed, and the reset that answers it can take the words with it; raw
    // TCP sends nothing first, so there the words always arrive.
    if (kind == Ser2NetServer::Kind::RawTcp)
        QVERIFY2(lines[0].contains("Device open failure"), qPrintable(lines[0]));
}

// A server that held the port and then closes every new connection at once
// (its device went) is tried after 1 s, 2 s, 4 s …, with the one record of
// the loss, and the port is back by itself when the server is.
void NetworkWindowTest::lostServerIsTriedAtAPaceWithOneRecord() {
    NetworkWindow w;
    ScriptedServer server;
    server.setMode(ScriptedServer::Mode::Hold, someData());
    w.mapCom(ScriptedNumber, server.address());
    SendWindowKit::chooseView(w.fx, 1, false);
    w.fx.connectPort(1, ScriptedNumber);
    QTRY_VERIFY_WITH_TIMEOUT(w.fx.ui().txtTerminal->text().contains("ddd"), WaitMs);

    server.setMode(ScriptedServer::Mode::Refuse, DeviceMissing);
    server.dropClients();
    QTRY_VERIFY_WITH_TIMEOUT(connection1(w.fx).waiting(), WaitMs);
    // Tries at about 1 s and 3 s after the loss.
    QTest::qWait(3 * PortConnection::FirstRetryMs + 500);
    QVERIFY2(server.connections() >= 2 && server.connections() <= 4,
             qPrintable(QString::number(server.connections())));
    QVERIFY(connection1(w.fx).waiting());
    QCOMPARE(w.fx.ui().Label_Connect->text(), ClosedAtOnce);
    QCOMPARE(w.fx.errorLogLines().size(), 1);

    server.setMode(ScriptedServer::Mode::Hold, "back\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(w.port().portOpen(), 2 * PortConnection::LastRetryMs / 3);
    QTRY_VERIFY_WITH_TIMEOUT(w.fx.ui().txtTerminal->text().contains("back"), WaitMs);
    QCOMPARE(w.fx.ui().ssxpbut1->Caption(), PortConnection::OpenCaption);
    QCOMPARE(w.fx.errorLogLines().size(), 1);
}

// ser2net with kickolduser closes the older client without a word when a
// newer one comes. The port tries once to come back; the other client takes
// the port again, and the window then leaves it to them.
void NetworkWindowTest::portTakenByAnotherClientIsNotTakenBack() {
    NetworkWindow w;
    w.server().stop();
    w.server().setKickOldUser(true);
    QVERIFY2(w.server().start(), w.server().output().constData());
    SendWindowKit::chooseView(w.fx, 1, false);
    w.fx.connectPort(1, NetworkNumber);
    QVERIFY(w.port().portOpen());
    QVERIFY(w.device().writeMaster(someData()));
    QTRY_VERIFY_WITH_TIMEOUT(w.fx.ui().txtTerminal->text().contains("ddd"), WaitMs);

    // The other program: it takes the port, and takes it again when it loses it.
    QTcpSocket other;
    const auto takePort = [&] {
        other.abort();
        other.connectToHost(QHostAddress::LocalHost, w.server().port());
    };
    connect(&other, &QTcpSocket::disconnected, &other, takePort, Qt::QueuedConnection);
    takePort();
    QTRY_COMPARE_WITH_TIMEOUT(w.fx.ui().Label_Connect->text(), TakenOver, 3 * WaitMs);
    QVERIFY(!w.port().portOpen());
    QVERIFY(!connection1(w.fx).waiting());
    QCOMPARE(w.fx.ui().ssxpbut1->Caption(), PortConnection::ClosedCaption);
    QTRY_COMPARE_WITH_TIMEOUT(other.state(), QAbstractSocket::ConnectedState, WaitMs);

    // Left alone: the other program keeps the port.
    int drops = 0;
    connect(&other, &QTcpSocket::disconnected, &other, [&] { ++drops; });
    QTest::qWait(WatchMs);
    QCOMPARE(drops, 0);
    QVERIFY(!w.port().portOpen());
    QCOMPARE(w.fx.errorLogLines().size(), 1);
}

void NetworkWindowTest::anOpeningIsCalledOff_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("second click") << "click";
    QTest::newRow("window closed") << "close";
    QTest::newRow("SIGTERM") << "SIGTERM";
    QTest::newRow("SIGHUP") << "SIGHUP";
}

// While a server that never answers keeps the opening waiting, the panel says
// it is opening; a second click, closing the window or a termination signal
// end the opening at once, and nothing is written.
void NetworkWindowTest::anOpeningIsCalledOff() {
    QFETCH(QString, action);
    NetworkWindow w;
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    w.mapCom(ScriptedNumber, QStringLiteral("rfc2217://127.0.0.1:%1").arg(silent.serverPort()));
    TerminationSignals signals_;
    connect(&signals_, &TerminationSignals::terminationRequested, &w.fx.form(), &QWidget::close);

    QString statusWhileOpening;
    QElapsedTimer clock;
    QTimer::singleShot(300, this, [&] {
        statusWhileOpening = w.fx.ui().Label_Connect->text();
        clock.start();
        if (action == u"click")
            QTest::mouseClick(w.fx.ui().ssxpbut1, Qt::LeftButton);
        else if (action == u"close")
            w.fx.form().close();
        else
            ::raise(action == u"SIGTERM" ? SIGTERM : SIGHUP);
    });
    w.fx.connectPort(1, ScriptedNumber);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(statusWhileOpening, PortConnection::OpeningStatus);
    QVERIFY2(elapsed < NetworkPort::OpenTimeoutMs / 4, qPrintable(QString::number(elapsed)));
    QVERIFY(!w.port().portOpen());
    QCOMPARE(w.fx.ui().ssxpbut1->Caption(), PortConnection::ClosedCaption);
    QCOMPARE(w.fx.form().isVisible(), action == u"click");
    QTest::qWait(NetworkPort::OpenTimeoutMs);
    QVERIFY2(w.fx.errorLogLines().isEmpty(), qPrintable(w.fx.errorLogLines().join('\n')));
    QVERIFY(!w.port().portOpen());
}

void NetworkWindowTest::serverThatFloodsIsCutOff_data() {
    QTest::addColumn<QByteArray>("flood");
    QTest::newRow("data before the opening is done") << QByteArray(1 << 20, 'x');
    // Requests to switch on an option the port refuses, each answered.
    QTest::newRow("requests whose answers it never reads")
        << QByteArray("\xFF\xFD\x63").repeated(4'000'000);
}

// What a server can make the window hold is bounded: past it the opening
// fails with one record and the reason on the panel.
void NetworkWindowTest::serverThatFloodsIsCutOff() {
    QFETCH(QByteArray, flood);
    NetworkWindow w;
    ScriptedServer server;
    server.setMode(ScriptedServer::Mode::Hold, flood);
    w.mapCom(ScriptedNumber, server.address(true));
    w.fx.connectPort(1, ScriptedNumber);
    QCOMPARE(w.fx.ui().Label_Connect->text(), QStringLiteral("Сервер шлёт лишнее"));
    QVERIFY(!w.port().portOpen());
    QTest::qWait(WatchMs);
    QCOMPARE(w.fx.errorLogLines().size(), 1);
    QCOMPARE(server.connections(), 1);
}

// More than one read's worth arrives while the window is busy and the packet
// time runs out meanwhile: every byte is in the packet that was open.
void NetworkWindowTest::packetEndTakesEveryByteThatArrived() {
    NetworkWindow w;
    ScriptedServer server;
    w.mapCom(ScriptedNumber, server.address());
    scanMappedPorts(w.fx, 2);
    SendWindowKit::chooseView(w.fx, 2, true);
    w.fx.connectPort(2, ScriptedNumber);
    QVERIFY(w.fx.form().MSComm2().portOpen());
    QTRY_COMPARE_WITH_TIMEOUT(server.connections(), 1, WaitMs);

    server.send("\x01");
    QTRY_VERIFY_WITH_TIMEOUT(w.fx.ui().txtTerminal2->text().startsWith("01 "), WaitMs);
    const int more = 29'000;
    server.send(QByteArray(more, '\x02'));
    server.waitIdle();
    // Longer than the longest packet time, with the event loop held.
    QThread::msleep(300);
    QTRY_VERIFY_WITH_TIMEOUT(w.fx.ui().Label4[7]->text() != QStringLiteral("0/0"), WaitMs);
    QTest::qWait(300);
    QCOMPARE(w.fx.ui().Label4[7]->text(), QStringLiteral("1/%1").arg(1 + more));
}

void NetworkWindowTest::everyByteBeforeTheCloseIsShown_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("size");
    // Port 1 shows the text; port 2 counts its bytes, up to 30000, in the HEX view.
    QTest::newRow("port 1") << 1 << 200'000;
    QTest::newRow("port 2") << 2 << 29'000;
}

// The server sends and closes while the window is busy: more than one read's
// worth is still waiting when the close is noticed.
void NetworkWindowTest::everyByteBeforeTheCloseIsShown() {
    QFETCH(int, panel);
    QFETCH(int, size);
    NetworkWindow w;
    ScriptedServer server;
    w.mapCom(ScriptedNumber, server.address());
    scanMappedPorts(w.fx, 2);
    SendWindowKit::chooseView(w.fx, panel, panel == 2);
    w.fx.connectPort(panel, ScriptedNumber);
    SerialPort& port = panel == 1 ? w.fx.form().MSComm1() : w.fx.form().MSComm2();
    QVERIFY(port.portOpen());
    QTRY_COMPARE_WITH_TIMEOUT(server.connections(), 1, WaitMs);

    const QByteArray bytes = numberedLines(size);
    server.send(bytes);
    server.dropClients();
    server.waitIdle();

    if (panel == 1) {
        QTRY_VERIFY_WITH_TIMEOUT(w.fx.ui().txtTerminal->text().contains("END"), WaitMs);
        const QList<QByteArray> lines = bytes.split('\n');
        QVERIFY(w.fx.ui().txtTerminal->text().contains(
            QString::fromLatin1(lines[lines.size() - 3].trimmed())));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(w.fx.ui().Label4[7]->text(), QStringLiteral("1/%1").arg(size),
                                  WaitMs);
        QVERIFY(w.fx.ui().txtTerminal2->text().contains("45 4E 44 0D 0A "));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!port.portOpen(), WaitMs);
}

QTEST_MAIN(NetworkWindowTest)
#include "tst_network_window.moc"
