/*
 * Drives the real window's connection panels end to end. It runs on pseudo-terminal devices or,
 * with Ports::Fakes, on fake serial ports whose openings and losses the test scripts. Each test
 * picks line options and connects through the panel. It then checks the serial port's state, what
 * reached the device, the settings file, the error log and how each panel looks. PanelWidgets and
 * expectPanelState gather the look of an open or closed panel so that every test judges it the
 * same way.
 */
#include "PanelDriving.h"

#include "app/MainControls.h"
#include "app/WindowAreas.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "serial/DevicePort.h"
#include "serial/OpenRefusal.h"
#include "serial/SerialPort.h"
#include "serial/window/PortConnection.h"
#include "serial/window/SameportNotice.h"
#include "serial/window/SerialChannels.h"
#include "settings/ProfileFile.h"
#include "support/WindowFixture.h"
#include "transmit/window/CyclicSend.h"
#include "transmit/window/GeneratorControl.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include <termios.h>

using namespace PanelDriving;

namespace {

// The widgets of one port's panel that change with its state: the connect button, port list and
// status label, the widgets enabled only while closed or only while open, and the strip painted in
// openColour while open.
struct PanelWidgets {
    ButSam* connect;
    Com_bo* list;
    QLabel* status;
    QList<QWidget*> enabledWhileClosed;
    QList<QWidget*> enabledWhileOpen;
    QList<QWidget*> strip;
    QColor openColour;
};

PanelWidgets widgetsOf(MainControls& c, int port) {
    if (port == 1) {
        // Port 1's open-only widgets include every macro button in s_macros.
        QList<QWidget*> open{c.Command1, c.ButSam7, c.Check7};
        for (QWidget* m : c.s_macros)
            open.append(m);
        return {c.ssxpbut1,
                c.Combo1,
                c.Label_Connect,
                {c.Combo1, c.Command0, c.Frame4, c.Frame9},
                open,
                {c.Picture3, c.Both_term, c.picLED},
                QColor(192, 255, 255)};
    }
    // Any port other than 1 gets the second panel's widgets.
    return {c.ButSam2,
            c.Com_bo2,
            c.Label_Connect2,
            {c.Com_bo2, c.ButSam1, c.Frame7, c.Frame8},
            {c.ButSam6, c.ButSam8, c.Check3},
            {c.Picture20, c.Picture10, c.Option1[0], c.Option1[1], c.Check6},
            QColor(192, 255, 192)};
}

// `status` stands in place of the plain text where a reason is told.
void expectPanelState(MainControls& c, int port, bool open, const QString& status = {}) {
    // A closed panel shows the caption Подключить, a red status, its closed-only widgets enabled
    // and a white strip. An open panel shows Отключить, a blue status and the openColour strip.
    // Object names label any failure.
    const PanelWidgets w = widgetsOf(c, port);
    QCOMPARE(w.connect->Caption(),
             open ? QStringLiteral("Отключить") : QStringLiteral("Подключить"));
    QCOMPARE(w.status->text(), !status.isEmpty() ? status
                               : open            ? QStringLiteral("COM порт открыт")
                                                 : QStringLiteral("COM порт закрыт"));
    QCOMPARE(w.status->palette().color(QPalette::WindowText),
             open ? QColor(0, 0, 255) : QColor(255, 0, 0));
    for (QWidget* widget : w.enabledWhileClosed)
        QVERIFY2(widget->isEnabled() != open, qPrintable(widget->objectName()));
    for (QWidget* widget : w.enabledWhileOpen)
        QVERIFY2(widget->isEnabled() == open, qPrintable(widget->objectName()));
    for (QWidget* widget : w.strip)
        QVERIFY2(widget->palette().color(QPalette::Window) ==
                     (open ? w.openColour : QColor(Qt::white)),
                 qPrintable(widget->objectName()));
    // The speed stays changeable while open.
    QVERIFY((port == 1 ? c.Frame3 : c.Picture26)->isEnabled());
}

SerialPort& portOf(WindowFixture& fx, int port) {
    // Port 1 is MSComm1 and any other port is MSComm2.
    return port == 1 ? fx.form().MSComm1() : fx.form().MSComm2();
}

} // namespace

class ConnectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectAndDisconnect_data();
    void connectAndDisconnect();
    void sameportNoticeForTwoSeconds_data();
    void sameportNoticeForTwoSeconds();
    void speedChangeOnOpenPortReconnects();
    void choiceOnClosedPortIsStoredAndUsedAtOpening_data();
    void choiceOnClosedPortIsStoredAndUsedAtOpening();
    void oneAndHalfStopBitsUseTheDecimalSeparator();
    void failedOpenShowsClosedStateAndWhy_data();
    void failedOpenShowsClosedStateAndWhy();
    void failedOpenOfADeviceTellsTheCause_data();
    void failedOpenOfADeviceTellsTheCause();
    void speedChangeThatCannotReopenShowsWhy();
    void emptyListOpensTheLastPortNumber();
    void closingClearsTheCycleBox_data();
    void closingClearsTheCycleBox();
    void deviceLossClosesPanelAndReconnectWorks();
    void deviceLossOnPort2LogsUnderItsReceiveLabel();
    void disconnectWhileALossIsNoticedStaysClosed();
};

void ConnectionTest::connectAndDisconnect_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("com");
    QTest::addColumn<int>("speedIndex");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("termiosSpeed");
    // speedIndex is the radio option; option 6 means 115200 on port 1 but 57600 on port 2.
    // termiosSpeed is what the pseudo-terminal must report.
    QTest::newRow("port 1, 9600") << 1 << 1 << 2 << "9600,N,8,1" << int(B9600);
    QTest::newRow("port 1 option 6 is 115200") << 1 << 2 << 6 << "115200,N,8,1" << int(B115200);
    QTest::newRow("port 2, 1200") << 2 << 2 << 7 << "1200,N,8,2" << int(B1200);
    QTest::newRow("port 2 option 6 is 57600") << 2 << 3 << 6 << "57600,N,8,2" << int(B57600);
}

void ConnectionTest::connectAndDisconnect() {
    QFETCH(int, port);
    QFETCH(int, com);
    QFETCH(int, speedIndex);
    QFETCH(QString, settings);
    QFETCH(int, termiosSpeed);
    WindowFixture fx;
    // Data-bits index 3 gives 8 bits; stop index 0 gives 1 and index 2 gives 2. So the row port 1,
    // 9600 expects 9600,N,8,1.
    chooseLine(fx, port, speedIndex, 3, port == 1 ? 0 : 2);
    scanMappedPorts(fx, port);
    expectPanelState(fx.ui(), port, false);

    fx.connectPort(port, com);
    QVERIFY(portOf(fx, port).portOpen());
    QCOMPARE(portOf(fx, port).commPort(), com);
    QCOMPARE(portOf(fx, port).settings(), settings);
    // The pseudo-terminal's speed shows the settings reached the device.
    QCOMPARE(int(fx.pty(com).speed()), termiosSpeed);
    expectPanelState(fx.ui(), port, true);
    // 3 - port names the other panel, which must stay closed.
    expectPanelState(fx.ui(), 3 - port, false);

    clickConnect(fx, port);
    QVERIFY(!portOf(fx, port).portOpen());
    expectPanelState(fx.ui(), port, false);
    // A normal open and close logs no error.
    QVERIFY(fx.errorLogLines().isEmpty());
}

void ConnectionTest::sameportNoticeForTwoSeconds_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("port 1 pressed") << 1;
    QTest::newRow("port 2 pressed") << 2;
}

void ConnectionTest::sameportNoticeForTwoSeconds() {
    QFETCH(int, port);
    const int other = 3 - port;
    WindowFixture fx;
    chooseLine(fx, 1, 2, 3, 0);
    chooseLine(fx, 2, 2, 3, 0);
    scanMappedPorts(fx, 1);
    scanMappedPorts(fx, 2);
    // The other port holds COM3, so pressing this port's connect on COM3 is refused.
    fx.connectPort(other, 3);
    QVERIFY(portOf(fx, other).portOpen());
    // The notice stands in the pressing port's column; the port-2 column is
    // hidden until "2 терминал" is ticked, so the notice's own state is checked.
    QLabel* notice = port == 1 ? fx.ui().pct_err_port2 : fx.ui().pct_err_port1;
    QVERIFY(notice->isHidden());

    fx.connectPort(port, 3);
    // The clock starts at the refusal to measure how long the notice stays.
    QElapsedTimer shown;
    shown.start();
    QVERIFY(!notice->isHidden());
    QCOMPARE(notice->text(), QStringLiteral(" Выбранный COM порт уже открыт"));
    QVERIFY(!portOf(fx, port).portOpen());
    expectPanelState(fx.ui(), port, false);

    // A second press while shown does not lengthen the 2 s.
    QTest::qWait(1200);
    clickConnect(fx, port);
    QVERIFY(!notice->isHidden());
    const QTimer& Timer1 = fx.form().areas().serialChannels->notice().timer();
    QVERIFY(Timer1.isActive());
    // After 1200 ms, about 800 ms remain; a restart by the second press would leave close to 2000.
    QVERIFY2(Timer1.remainingTime() < 1500, qPrintable(QString::number(Timer1.remainingTime())));
    QTRY_VERIFY_WITH_TIMEOUT(notice->isHidden(), 3000);
    // The notice lasted close to 2 s from the first refusal, not from the second press.
    QVERIFY(shown.elapsed() >= 1900);
    QVERIFY(!Timer1.isActive());
    QVERIFY(!portOf(fx, port).portOpen());
    QVERIFY(fx.errorLogLines().isEmpty());
}

void ConnectionTest::speedChangeOnOpenPortReconnects() {
    WindowFixture fx;
    chooseLine(fx, 1, 2, 3, 0);
    scanMappedPorts(fx, 1);
    fx.connectPort(1, 1);
    QCOMPARE(int(fx.pty(1).speed()), int(B9600));
    QVERIFY(!fx.ui().pct_outs->isHidden());
    // The mode badge shows after opening and hides within 4 s on its own.
    QTRY_VERIFY_WITH_TIMEOUT(fx.ui().pct_outs->isHidden(), 4000);

    // Option 4 is 19200; clicking it on the open port reopens the port with the new speed instead
    // of leaving it closed.
    QTest::mouseClick(fx.ui().comps_ports[4], Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(fx.form().MSComm1().portOpen());
    QCOMPARE(fx.form().MSComm1().settings(), QStringLiteral("19200,N,8,1"));
    QCOMPARE(int(fx.pty(1).speed()), int(B19200));
    expectPanelState(fx.ui(), 1, true);
    // Reopening shows the mode badge again.
    QVERIFY(!fx.ui().pct_outs->isHidden());
    // The choice is stored both as an option index and as speed text.
    QCOMPARE(fx.form().settings().read(Keys::BaudNum), QStringLiteral("4"));
    QCOMPARE(fx.form().settings().read(Keys::BaudRate), QStringLiteral("19200"));

    // The reopened port still carries data.
    QVERIFY(fx.pty(1).writeMaster("ok"));
    QVERIFY(fx.errorLogLines().isEmpty());
}

void ConnectionTest::choiceOnClosedPortIsStoredAndUsedAtOpening_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("stored"); // Num of speed, bits, stop; then the three texts
    QTest::newRow("port 1") << 1 << 5 << 2 << 2 << "38400,N,7,2"
                            << QStringList{"5", "2", "2", "38400", "7", "2"};
    QTest::newRow("port 1 option 7")
        << 1 << 7 << 0 << 0 << "1200,N,5,1" << QStringList{"7", "0", "0", "1200", "5", "1"};
    QTest::newRow("port 2") << 2 << 0 << 1 << 0 << "2400,N,6,1"
                            << QStringList{"0", "1", "0", "2400", "6", "1"};
    QTest::newRow("port 2 option 6")
        << 2 << 6 << 3 << 2 << "57600,N,8,2" << QStringList{"6", "3", "2", "57600", "8", "2"};
}

void ConnectionTest::choiceOnClosedPortIsStoredAndUsedAtOpening() {
    QFETCH(int, port);
    QFETCH(int, speed);
    QFETCH(int, bits);
    QFETCH(int, stop);
    QFETCH(QString, settings);
    QFETCH(QStringList, stored);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    // Fakes mode replaces the devices with fake ports whose openCount counts openings.
    FakeSerialPort& fake = fx.fake(port);
    // Start from other choices, so that every group really changes.
    chooseLine(fx, port, speed == 1 ? 2 : 1, bits == 3 ? 2 : 3, stop == 1 ? 0 : 1);
    chooseLine(fx, port, speed, bits, stop);
    // Choices on a closed port are stored but open nothing.
    QCOMPARE(fake.openCount, 0);

    const SettingsFile& s = fx.form().settings();
    // The key order matches the stored list: three option indices, then speed, data bits and stop
    // bits as text.
    const QList<SettingKey> keys =
        port == 1 ? QList<SettingKey>{Keys::BaudNum,  Keys::BitsNum, Keys::StopBitsNum,
                                      Keys::BaudRate, Keys::BitsBit, Keys::StopBitsStBit}
                  : QList<SettingKey>{Keys::Baud2Num,  Keys::Bits2Num, Keys::StopBits2Num,
                                      Keys::Baud2Rate, Keys::Bits2Bit, Keys::StopBits2StBit};
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(s.read(keys[i]), stored[i]);

    clickConnect(fx, port);
    QCOMPARE(fake.openCount, 1);
    // The opening uses the stored choices.
    QCOMPARE(fake.settings(), settings);
}

void ConnectionTest::oneAndHalfStopBitsUseTheDecimalSeparator() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    // Indices 0, 0 and 1 give 2400 baud, 5 data bits and 1.5 stop bits, written with the locale's
    // decimal separator, so 1,5 under a comma locale.
    chooseLine(fx, 1, 0, 0, 1);
    const QString separator = QLocale().decimalPoint();
    QCOMPARE(fx.form().settings().read(Keys::StopBitsStBit), "1" + separator + "5");
    clickConnect(fx, 1);
    QCOMPARE(fx.fake(1).settings(), "2400,N,5,1" + separator + "5");
}

void ConnectionTest::failedOpenShowsClosedStateAndWhy_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("label");
    // The quoted source label the error log uses for each port.
    QTest::newRow("port 1") << 1 << "\"Get_COM\"";
    QTest::newRow("port 2") << 2 << "\"Get_COM2\"";
}

// The panel never says open for a port that is not: it stays closed and tells
// why, the record is written as before, and the next click tries again.
void ConnectionTest::failedOpenShowsClosedStateAndWhy() {
    QFETCH(int, port);
    QFETCH(QString, label);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseLine(fx, port, 2, 3, 0);
    // The panel lists now offer COM4 to port 1 and COM5 to port 2.
    fx.ui().Combo1->AddItem(QStringLiteral("COM4"));
    fx.ui().Com_bo2->AddItem(QStringLiteral("COM5"));
    FakeSerialPort& fake = fx.fake(port);
    // failOpen gives the error number and text the log must hold; the refusal's details must
    // become the status tooltip.
    fake.failOpen = Failure{8010, QStringLiteral("COM4 (/dev/ttyUSB0) cannot be opened")};
    fake.refusal = OpenRefusals::noAccess("COM4", "/dev/ttyUSB0", "dialout");
    QLabel* status = widgetsOf(fx.ui(), port).status;
    const QFont plainFont = status->font();
    SerialChannels& channels = *fx.form().areas().serialChannels;
    // Counts opened signals, which a failed open must not emit.
    QSignalSpy opened(port == 1 ? &channels.connection1() : &channels.connection2(),
                      &PortConnection::opened);

    fx.connectPort(port, port == 1 ? 4 : 5);
    QVERIFY(!fake.portOpen());
    expectPanelState(fx.ui(), port, false, QStringLiteral("Нет доступа: группа dialout"));
    QCOMPARE(status->toolTip(), fake.refusal.details);
    QVERIFY(status->toolTip().contains(u"группа dialout"));
    // The reason is shown whole, over two lines if it must; the pixel of
    // spacing under the last line may fall outside.
    QVERIFY(status->wordWrap());
    QVERIFY(status->heightForWidth(status->width()) <= status->height() + 1);
    QCOMPARE(opened.count(), 0);
    const QStringList lines = fx.errorLogLines();
    QCOMPARE(lines.size(), 1);
    // The log line holds the error number, its text, the port's label and the connection message
    // as quoted, comma-separated fields.
    QVERIFY(lines[0].contains("\"8010\",\"COM4 (/dev/ttyUSB0) cannot be opened\"," + label +
                              ",\"Ошибка подключения с COM порту\""));

    // The device is back: the next click opens and the plain texts return.
    fake.failOpen.reset();
    clickConnect(fx, port);
    QVERIFY(fake.portOpen());
    expectPanelState(fx.ui(), port, true);
    QCOMPARE(opened.count(), 1);
    // A successful open clears the tooltip and restores the plain font.
    QVERIFY(status->toolTip().isEmpty());
    QCOMPARE(status->font(), plainFont);
    clickConnect(fx, port);
    expectPanelState(fx.ui(), port, false);
    // Opening and closing add nothing to the one logged failure.
    QCOMPARE(fx.errorLogLines().size(), 1);
}

void ConnectionTest::failedOpenOfADeviceTellsTheCause_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    // Three causes for each port, each with the short reason the status must show.
    for (int port : {1, 2}) {
        const QByteArray p = "port " + QByteArray::number(port) + ", ";
        QTest::newRow(QByteArray(p + "device missing")) << port << "missing"
                                                        << "Нет устройства";
        QTest::newRow(QByteArray(p + "busy")) << port << "busy"
                                              << "Порт занят";
        QTest::newRow(QByteArray(p + "settings refused")) << port << "settings"
                                                          << "Настройки не приняты";
    }
}

// Real devices on pseudo-terminals: one that is gone, one another program
// holds, and 7 data bits, which a pseudo-terminal cannot run.
void ConnectionTest::failedOpenOfADeviceTellsTheCause() {
    QFETCH(int, port);
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    WindowFixture fx;
    // Bits index 2 is 7 data bits and is used only for the settings cause; the other causes use 8.
    chooseLine(fx, port, 2, cause == u"settings" ? 2 : 3, 0);
    // COM7 maps to a path that does not exist and is used only by the missing cause.
    WriteSetting(fx.folder().file("ports.ini"), "Ports", "COM7", "/nonexistent/varnolt-tty");
    scanMappedPorts(fx, port);
    (port == 1 ? fx.ui().Combo1 : fx.ui().Com_bo2)->AddItem(QStringLiteral("COM7"));
    std::unique_ptr<DevicePort> holder;
    if (cause == u"busy") {
        const QString path = fx.pty(port).slavePath();
        // The holder opens the same pseudo-terminal first, whatever number it is given, so the
        // window finds it busy.
        holder = std::make_unique<DevicePort>([path](int) { return path; });
        QVERIFY(!holder->setPortOpen(true));
    }

    fx.connectPort(port, cause == u"missing" ? 7 : port);
    QVERIFY(!portOf(fx, port).portOpen());
    expectPanelState(fx.ui(), port, false, reason);
    // Each cause logs exactly one error.
    QCOMPARE(fx.errorLogLines().size(), 1);
}

// A speed change closes the port and opens it again; when the second opening
// fails, the panel ends closed and tells why.
void ConnectionTest::speedChangeThatCannotReopenShowsWhy() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseLine(fx, 1, 2, 3, 0);
    clickConnect(fx, 1);
    FakeSerialPort& fake = fx.fake(1);
    QVERIFY(fake.portOpen());
    fake.failOpen = Failure{8015, QStringLiteral("COM1 refuses the settings")};
    fake.refusal = OpenRefusals::settingsRefused("COM1", "/dev/ttyUSB0", "19200,N,8,1");

    // Choosing 19200 on the open port closes it, and the reopening fails with the scripted
    // refusal.
    QTest::mouseClick(fx.ui().comps_ports[4], Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(!fake.portOpen());
    expectPanelState(fx.ui(), 1, false, QStringLiteral("Настройки не приняты"));
    QVERIFY(fx.ui().Label_Connect->toolTip().contains(u"19200,N,8,1"));
    // The new speed is stored even though the reopening failed.
    QCOMPARE(fx.form().settings().read(Keys::BaudRate), QStringLiteral("19200"));
    QCOMPARE(fx.errorLogLines().size(), 1);
}

void ConnectionTest::emptyListOpensTheLastPortNumber() {
    WindowFixture fx;
    chooseLine(fx, 1, 2, 3, 0);
    // An empty list leaves no port number to take.
    fx.ui().Combo1->Clear();
    clickConnect(fx, 1);
    // The number step fails and is logged; the port opens on its default COM1.
    QVERIFY(fx.form().MSComm1().portOpen());
    QCOMPARE(fx.form().MSComm1().commPort(), 1);
    const QStringList lines = fx.errorLogLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].contains("\"Get_COM\""));
    // Writing to COM1's pseudo-terminal succeeds while the port is open.
    QVERIFY(fx.pty(1).writeMaster("x"));
}

void ConnectionTest::closingClearsTheCycleBox_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("generator of port 1") << 1;
    QTest::newRow("cyclic sending of port 2") << 2;
}

void ConnectionTest::closingClearsTheCycleBox() {
    QFETCH(int, port);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseLine(fx, port, 2, 3, 0);
    clickConnect(fx, port);
    QCheckBox* cycle = port == 1 ? fx.ui().Check7 : fx.ui().Check3;
    QVERIFY(cycle->isEnabled());
    // The box is ticked while the port is open. Closing must untick it, disable it and leave its
    // timer stopped: the generator's timer for port 1, and cyclic sending's for port 2.
    QTest::mouseClick(cycle, Qt::LeftButton, {}, QPoint(6, cycle->height() / 2));
    QVERIFY(cycle->isChecked());
    clickConnect(fx, port);
    QVERIFY(!cycle->isChecked());
    QVERIFY(!cycle->isEnabled());
    WindowAreas& areas = fx.form().areas();
    const QTimer& timer =
        port == 1 ? areas.generator->cycleTimer() : areas.cyclicSend->cycleTimer();
    QVERIFY(!timer.isActive());
    // The stopped generator leaves the send buttons of the closed port off.
    expectPanelState(fx.ui(), port, false);
}

void ConnectionTest::deviceLossClosesPanelAndReconnectWorks() {
    WindowFixture fx;
    chooseLine(fx, 1, 2, 3, 0);
    scanMappedPorts(fx, 1);
    fx.connectPort(1, 1);
    QVERIFY(fx.form().MSComm1().portOpen());

    // Closing the master side makes the device vanish under the open port; the QTRY checks poll
    // until the window notices.
    fx.pty(1).closeMaster();
    QTRY_VERIFY_WITH_TIMEOUT(!fx.form().MSComm1().portOpen(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(fx.ui().ssxpbut1->Caption(), QStringLiteral("Подключить"), 2000);
    // Closed, and waiting for the device.
    expectPanelState(fx.ui(), 1, false, PortConnection::WaitingStatus);
    // The pause lets any further error lines arrive before they are counted.
    QTest::qWait(300);
    const QStringList lines = fx.errorLogLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].contains(",\"MSComm1_OnComm\",\"Ошибка приёма данных COM-1\""));

    // The device comes back under the same number.
    PtyPair back;
    QVERIFY(back.isValid());
    // ports.ini now maps COM1 to the new pseudo-terminal, which the next connect opens.
    WriteSetting(fx.folder().file("ports.ini"), "Ports", "COM1", back.slavePath());
    clickConnect(fx, 1);
    QVERIFY(fx.form().MSComm1().portOpen());
    expectPanelState(fx.ui(), 1, true);
    QVERIFY(back.writeMaster("A"));
    // Reconnecting logs nothing new.
    QCOMPARE(fx.errorLogLines().size(), 1);
}

void ConnectionTest::deviceLossOnPort2LogsUnderItsReceiveLabel() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseLine(fx, 2, 2, 3, 0);
    clickConnect(fx, 2);
    fx.fake(2).loseDevice(Failure{8020, QStringLiteral("COM1 was lost")});
    // The panel is checked right after the loss, with no wait.
    expectPanelState(fx.ui(), 2, false, PortConnection::WaitingStatus);
    const QStringList lines = fx.errorLogLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].contains("\"8020\",\"COM1 was lost\",\"MSComm2_OnComm\""));
    // A click after the loss opens the port again.
    clickConnect(fx, 2);
    QVERIFY(fx.fake(2).portOpen());
}

// The click comes after the device went and before the port has told the
// window: the loss is recorded, and the port stays closed without waiting.
void ConnectionTest::disconnectWhileALossIsNoticedStaysClosed() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    clickConnect(fx, 1);
    QVERIFY(fx.fake(1).portOpen());
    // beginLoss starts a loss the window has not yet been told of when the disconnect click comes.
    fx.fake(1).beginLoss(Failure{8020, QStringLiteral("COM1 was lost")});
    clickConnect(fx, 1);
    // The wait lets queued events, the loss report among them, be processed after the port is
    // closed.
    QTest::qWait(50);
    QVERIFY(!fx.form().areas().serialChannels->connection1().waiting());
    expectPanelState(fx.ui(), 1, false);
    // The loss is logged once.
    QCOMPARE(fx.errorLogLines().size(), 1);
}

QTEST_MAIN(ConnectionTest)
#include "tst_connection.moc"
