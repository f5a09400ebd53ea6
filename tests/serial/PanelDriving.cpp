/*
 * Test helpers that work the window's two connection panels with simulated mouse clicks. Port 1
 * selects the first panel's widgets and any other number selects the second's. Line choices are
 * radio options picked by index, and a scan or a connect is a single button press.
 */
#include "PanelDriving.h"

#include "controls/widgets/ButSam.h"
#include "serial/window/PortScan.h"
#include "serial/window/SerialChannels.h"

#include <QRadioButton>
#include <QtTest>

namespace PanelDriving {

namespace {

void pick(QRadioButton* option) {
    // Clicks only an unchecked option, then fails the test if the option is still not checked.
    if (!option->isChecked())
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    QVERIFY(option->isChecked());
}

} // namespace

void chooseLine(WindowFixture& fx, int port, int speed, int dataBits, int stopBits) {
    auto& c = fx.ui();
    pick(port == 1 ? c.comps_ports[speed] : c.comps_ports2[speed]);
    pick(port == 1 ? c.Bits[dataBits] : c.Bits2[dataBits]);
    pick(port == 1 ? c.stop_bit[stopBits] : c.stop_bit2[stopBits]);
}

void scanMappedPorts(WindowFixture& fx, int port) {
    SerialChannels& channels = *fx.form().areas().serialChannels;
    PortScan& scan = port == 1 ? channels.scan1() : channels.scan2();
    // An empty detector leaves the scan to fill the list from ports.ini alone.
    scan.setDetector({});
    QTest::mouseClick(port == 1 ? fx.ui().Command0 : fx.ui().ButSam1, Qt::LeftButton);
}

void clickConnect(WindowFixture& fx, int port) {
    QTest::mouseClick(port == 1 ? fx.ui().ssxpbut1 : fx.ui().ButSam2, Qt::LeftButton);
}

} // namespace PanelDriving
