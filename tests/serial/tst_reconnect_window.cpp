#include "PanelDriving.h"

#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "serial/SerialPort.h"
#include "serial/window/PortConnection.h"
#include "support/WindowFixture.h"
#include "support/WindowSer2Net.h"
#include "transmit/SendWindowKit.h"

#include <QFile>
#include <QLabel>
#include <QtTest>

#include <termios.h>

// A port whose device goes away waits for it and opens again by itself when
// it is back: a pseudo-terminal behind a stable link, as a USB adapter's
// by-id link, or ser2net on 127.0.0.1.
namespace {

constexpr int LinkedNumber = 4;
constexpr int NetworkNumber = 5;
constexpr int WaitMs = 8000;

using namespace PanelDriving;

class LostDevice {
public:
    LostDevice() : device_(std::make_unique<PtyPair>()) {
        link_ = fx.folder().file(QStringLiteral("by-id-adapter"));
        QVERIFY(QFile::link(device_->slavePath(), link_));
        fx.mapPort(LinkedNumber, link_);
        scanMappedPorts(fx, 1);
    }

    // The adapter is pulled: its link goes and the device hangs up.
    void pull() {
        QFile::remove(link_);
        device_->closeMaster();
    }
    // The adapter is plugged back: a new device behind the same link.
    void plugBack() {
        device_ = std::make_unique<PtyPair>();
        QVERIFY(QFile::link(device_->slavePath(), link_));
    }

    PtyPair& device() { return *device_; }
    SerialPort& port() { return fx.form().MSComm1(); }
    QLabel& status() { return *fx.ui().Label_Connect; }
    bool waiting() { return status().text() == PortConnection::WaitingStatus; }

    WindowFixture fx;

private:
    QString link_;
    std::unique_ptr<PtyPair> device_;
};

} // namespace

class ReconnectWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lostDeviceBackUnderItsPathReopensWithItsSettings();
    void userActionOnThePanelEndsTheWaiting_data();
    void userActionOnThePanelEndsTheWaiting();
    void closingTheWindowEndsTheWaiting();
    void deviceThatComesBackAndGoesAtOnceIsOneEpisode();
    void networkPortReopensWhenTheServerIsBack();
};

void ReconnectWindowTest::lostDeviceBackUnderItsPathReopensWithItsSettings() {
    LostDevice d;
    SendWindowKit::chooseView(d.fx, 1, false);
    chooseLine(d.fx, 1, 4, 3, 2); // 19200, 8 data bits, 2 stop bits
    d.fx.connectPort(1, LinkedNumber);
    QVERIFY(d.port().portOpen());

    d.pull();
    QTRY_VERIFY_WITH_TIMEOUT(d.waiting(), WaitMs);
    QCOMPARE(d.fx.ui().ssxpbut1->Caption(), PortConnection::ClosedCaption);
    QVERIFY(!d.port().portOpen());
    QCOMPARE(d.fx.errorLogLines().size(), 1);

    d.plugBack();
    QTRY_VERIFY_WITH_TIMEOUT(d.port().portOpen(), WaitMs);
    QCOMPARE(d.fx.ui().ssxpbut1->Caption(), PortConnection::OpenCaption);
    QVERIFY(!d.waiting());
    QCOMPARE(d.port().settings(), QStringLiteral("19200,N,8,2"));
    QCOMPARE(int(d.device().speed()), int(B19200));
    QVERIFY(d.device().twoStopBits());

    QVERIFY(d.device().writeMaster("back"));
    QTRY_VERIFY_WITH_TIMEOUT(d.fx.ui().txtTerminal->text().contains("back"), WaitMs);
    SendWindowKit::typeInto(*d.fx.ui().Text2, QStringLiteral("hi"));
    QTest::mouseClick(d.fx.ui().Command1, Qt::LeftButton);
    QVERIFY(d.device().readMaster(WaitMs, 2).startsWith("HI"));
    // Opened again once, without a record of its own.
    QTest::qWait(1200);
    QVERIFY(d.port().portOpen());
    QCOMPARE(d.fx.errorLogLines().size(), 1);
}

void ReconnectWindowTest::userActionOnThePanelEndsTheWaiting_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("connect button") << "connect";
    QTest::newRow("port list") << "list";
    QTest::newRow("Scan") << "scan";
}

void ReconnectWindowTest::userActionOnThePanelEndsTheWaiting() {
    QFETCH(QString, action);
    LostDevice d;
    d.fx.connectPort(1, LinkedNumber);
    QVERIFY(d.port().portOpen());
    d.pull();
    QTRY_VERIFY_WITH_TIMEOUT(d.waiting(), WaitMs);

    if (action == u"connect") {
        // The click is a connect click as ever: the device is absent, so it fails.
        clickConnect(d.fx, 1);
        QCOMPARE(d.fx.errorLogLines().size(), 2);
    } else if (action == u"list") {
        QVERIFY(d.fx.ui().Combo1->setText(QStringLiteral("COM%1").arg(LinkedNumber)));
        Q_EMIT d.fx.ui().Combo1->Click();
    } else {
        QTest::mouseClick(d.fx.ui().Command0, Qt::LeftButton);
    }
    QVERIFY(!d.waiting());
    QVERIFY(!d.port().portOpen());

    d.plugBack();
    QTest::qWait(2 * 500 + 700);
    QVERIFY(!d.port().portOpen());
    QCOMPARE(d.fx.ui().ssxpbut1->Caption(), PortConnection::ClosedCaption);
}

void ReconnectWindowTest::closingTheWindowEndsTheWaiting() {
    LostDevice d;
    d.fx.connectPort(1, LinkedNumber);
    d.pull();
    QTRY_VERIFY_WITH_TIMEOUT(d.waiting(), WaitMs);
    d.fx.form().close();
    d.plugBack();
    QTest::qWait(2 * 500 + 700);
    QVERIFY(!d.port().portOpen());
}

// An adapter with a loose contact: back, opened by the wait and gone again at
// once, a few times over. The whole wait is one record, and the device is
// opened again each time it holds.
void ReconnectWindowTest::deviceThatComesBackAndGoesAtOnceIsOneEpisode() {
    LostDevice d;
    SendWindowKit::chooseView(d.fx, 1, false);
    d.fx.connectPort(1, LinkedNumber);
    QVERIFY(d.port().portOpen());
    d.pull();
    QTRY_VERIFY_WITH_TIMEOUT(d.waiting(), WaitMs);
    for (int flap = 0; flap < 2; ++flap) {
        d.plugBack();
        QTRY_VERIFY_WITH_TIMEOUT(d.port().portOpen(), 2 * WaitMs);
        d.pull();
        QTRY_VERIFY_WITH_TIMEOUT(d.waiting(), WaitMs);
    }
    QCOMPARE(d.fx.errorLogLines().size(), 1);
    d.plugBack();
    QTRY_VERIFY_WITH_TIMEOUT(d.port().portOpen(), 3 * WaitMs);
    QVERIFY(d.device().writeMaster("steady"));
    QTRY_VERIFY_WITH_TIMEOUT(d.fx.ui().txtTerminal->text().contains("steady"), WaitMs);
    QCOMPARE(d.fx.errorLogLines().size(), 1);
}

void ReconnectWindowTest::networkPortReopensWhenTheServerIsBack() {
    if (!Ser2NetServer::installed())
        QSKIP("ser2net is not installed (scripts/setup.sh installs it)");
    WindowFixture fx;
    WindowSer2Net net(fx, NetworkNumber);
    Ser2NetServer& server = net.server();
    QVERIFY2(net.start(), server.output().constData());
    scanMappedPorts(fx, 1);
    SendWindowKit::chooseView(fx, 1, false);
    fx.connectPort(1, NetworkNumber);
    SerialPort& port = fx.form().MSComm1();
    QVERIFY(port.portOpen());
    // Used, so that its end is a loss and not a refused opening.
    QVERIFY(net.device().writeMaster(QByteArray(1024, 'u')));
    QTRY_VERIFY_WITH_TIMEOUT(fx.ui().txtTerminal->text().contains("uuu"), WaitMs);

    server.stop();
    QTRY_COMPARE_WITH_TIMEOUT(fx.ui().Label_Connect->text(), PortConnection::WaitingStatus, WaitMs);
    QVERIFY(!port.portOpen());
    QTest::qWait(1500);
    QVERIFY(!port.portOpen());

    QVERIFY2(server.start(), server.output().constData());
    QTRY_VERIFY_WITH_TIMEOUT(port.portOpen(), WaitMs);
    QCOMPARE(fx.ui().ssxpbut1->Caption(), PortConnection::OpenCaption);
    QVERIFY(net.device().writeMaster("again"));
    QTRY_VERIFY_WITH_TIMEOUT(fx.ui().txtTerminal->text().contains("again"), WaitMs);
    QCOMPARE(fx.errorLogLines().size(), 1);
}

QTEST_MAIN(ReconnectWindowTest)
#include "tst_reconnect_window.moc"
