#include "PanelDriving.h"

#include "app/WindowAreas.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryBase.h"
#include "serial/DeviceSpeed.h"
#include "serial/NetworkPort.h"
#include "serial/SerialPort.h"
#include "serial/window/PortOptions.h"
#include "serial/window/SerialChannels.h"
#include "support/WindowFixture.h"
#include "support/WindowSer2Net.h"
#include "transmit/SendWindowKit.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QtTest>

#include <sys/ioctl.h>
#include <termios.h>

// The window with COM5 mapped to ser2net on 127.0.0.1, which serves the
// pseudo-terminal of COM3 with the modem-line shim loaded: the test plays the
// device on the pty's master and its lines in the shim's state file.
namespace {

constexpr int NetworkNumber = 5;
constexpr int WaitMs = 5000;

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
    w.fx.connectPort(1, NetworkNumber);
    QVERIFY(w.port().portOpen());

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

QTEST_MAIN(NetworkWindowTest)
#include "tst_network_window.moc"
