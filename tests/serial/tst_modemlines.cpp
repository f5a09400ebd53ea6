/*
 * Checks the five modem-line indicators of the main window, mostly against fake serial ports.
 * Tests choose a line and connect through the PanelDriving helpers. They then either set an input
 * line on a FakeSerialPort and raise its event code, or click an output indicator and read back
 * what the fake holds. lit() decides on or off by comparing the shown picture with the two
 * reference pictures in imgLed. Each input line must light only its own indicator on its own port,
 * other codes must change nothing, and port 2's output indicators must ignore clicks.
 */
#include "PanelDriving.h"

#include "app/MainControls.h"
#include "serial/SerialPort.h"
#include "serial/window/ModemLinesView.h"
#include "serial/window/SerialChannels.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QtTest>

using namespace PanelDriving;

namespace {

// Images are compared rather than pixmap objects, so any label showing imgLed[1]'s picture counts
// as lit. A label showing neither picture logs a warning naming itself and counts as unlit.
bool lit(MainControls& c, QLabel* indicator) {
    const QImage shown = indicator->pixmap().toImage();
    if (shown == c.imgLed[1]->pixmap().toImage())
        return true;
    if (shown == c.imgLed[0]->pixmap().toImage())
        return false;
    qWarning("%s shows neither line picture", qPrintable(indicator->objectName()));
    return false;
}

void clickIndicator(QLabel* indicator) {
    // Clicks 5 pixels in from the corner, so the click lands inside the label.
    QTest::mouseClick(indicator, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

class ModemLinesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inputLineChangeLightsIndicator_data();
    void inputLineChangeLightsIndicator();
    void otherCodesLeaveIndicators();
    void dtrClickedTwiceTurnsOnAndOff();
    void rtsSetWhileClosedIsOnAfterOpening();
    void port2OutputIndicatorsIgnoreClicks();
};

void ModemLinesTest::inputLineChangeLightsIndicator_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("code");
    QTest::newRow("port 1 CTS") << 1 << int(SerialPort::EvCts);
    QTest::newRow("port 1 DSR") << 1 << int(SerialPort::EvDsr);
    QTest::newRow("port 1 CD") << 1 << int(SerialPort::EvCd);
    QTest::newRow("port 2 CTS") << 2 << int(SerialPort::EvCts);
    QTest::newRow("port 2 CD") << 2 << int(SerialPort::EvCd);
}

void ModemLinesTest::inputLineChangeLightsIndicator() {
    QFETCH(int, port);
    QFETCH(int, code);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    auto& c = fx.ui();
    FakeSerialPort& fake = fx.fake(port);
    chooseLine(fx, port, 2, 3, 0);
    clickConnect(fx, port);
    // Sets the fake's input line chosen by code; any code other than CTS or DSR is treated as CD.
    const auto setLine = [&](bool on) {
        if (code == SerialPort::EvCts)
            fake.setCts(on);
        else if (code == SerialPort::EvDsr)
            fake.setDsr(on);
        else
            fake.setCd(on);
    };
    QLabel* cd = port == 1 ? c.imgCD : c.imgCD2;
    QLabel* cts = port == 1 ? c.imgCTS : c.imgCTS2;
    QLabel* dsr = port == 1 ? c.imgDSR : c.imgDSR2;
    QLabel* indicator = code == SerialPort::EvCts ? cts : code == SerialPort::EvDsr ? dsr : cd;

    // The line is set before its event is raised, so whatever handles the event sees the new
    // state.
    setLine(true);
    fake.raise(code);
    QVERIFY(lit(c, indicator));
    for (QLabel* otherLine : {cd, cts, dsr})
        if (otherLine != indicator)
            QVERIFY(!lit(c, otherLine));
    // The other port's indicators stay as they were.
    QVERIFY(!lit(c, port == 1 ? c.imgCTS2 : c.imgCTS));

    setLine(false);
    fake.raise(code);
    QVERIFY(!lit(c, indicator));
}

void ModemLinesTest::otherCodesLeaveIndicators() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    auto& c = fx.ui();
    chooseLine(fx, 1, 2, 3, 0);
    clickConnect(fx, 1);
    fx.form().areas().serialChannels->modemLines().ShowLines();
    fx.fake(1).setCts(true);
    // Neither code 7 nor EvSend may refresh the indicators, so CTS stays unlit even though the
    // fake now holds it.
    fx.fake(1).raise(7);
    fx.fake(1).raise(SerialPort::EvSend);
    QVERIFY(!lit(c, c.imgCTS));
}

void ModemLinesTest::dtrClickedTwiceTurnsOnAndOff() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    auto& c = fx.ui();
    chooseLine(fx, 1, 2, 3, 0);
    clickConnect(fx, 1);
    // CTS is set without raising its event, so only the refresh caused by the DTR click can light
    // imgCTS.
    fx.fake(1).setCts(true);

    clickIndicator(c.imgDTR);
    QVERIFY(fx.fake(1).dtrEnable());
    QVERIFY(lit(c, c.imgDTR));
    // Each click brings all five up to date.
    QVERIFY(lit(c, c.imgCTS));
    QVERIFY(!lit(c, c.imgRTS));

    clickIndicator(c.imgDTR);
    QVERIFY(!fx.fake(1).dtrEnable());
    QVERIFY(!lit(c, c.imgDTR));
}

void ModemLinesTest::rtsSetWhileClosedIsOnAfterOpening() {
    // Uses the fixture's real ports instead of fakes. RTS is switched while the port is closed,
    // and the port object must keep it through connectPort's opening.
    WindowFixture fx;
    auto& c = fx.ui();
    chooseLine(fx, 1, 2, 3, 0);
    scanMappedPorts(fx, 1);
    clickIndicator(c.imgRTS);
    QVERIFY(lit(c, c.imgRTS));
    QVERIFY(fx.form().MSComm1().rtsEnable());

    fx.connectPort(1, 1);
    QVERIFY(fx.form().MSComm1().portOpen());
    QVERIFY(fx.form().MSComm1().rtsEnable());
    fx.form().areas().serialChannels->modemLines().ShowLines();
    QVERIFY(lit(c, c.imgRTS));
    QVERIFY(!lit(c, c.imgDTR));
}

void ModemLinesTest::port2OutputIndicatorsIgnoreClicks() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    auto& c = fx.ui();
    // The indicators are refreshed first so they match the fakes. The clicks on port 2's RTS and
    // DTR must then change neither fake.
    fx.form().areas().serialChannels->modemLines().ShowLines2();
    clickIndicator(c.imgRTS2);
    clickIndicator(c.imgDTR2);
    QVERIFY(!fx.fake(2).rtsEnable());
    QVERIFY(!fx.fake(2).dtrEnable());
    QVERIFY(!fx.fake(1).rtsEnable());
    QVERIFY(!lit(c, c.imgRTS2));
    QVERIFY(!lit(c, c.imgDTR2));
}

QTEST_MAIN(ModemLinesTest)
#include "tst_modemlines.moc"
