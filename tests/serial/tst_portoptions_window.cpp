/*
 * Drives the main window through WindowFixture to test each port's options dialog: how it opens,
 * how a typed free speed is stored, shown and used, when that speed ends, and how the packet,
 * terminal and trace log sections of the dialog apply. Settings are checked in config.ini through
 * ReadSetting, and the open port's speed is read from its pseudo-terminal. Some tests restart the
 * window from saved config bytes to see what survives. The helpers find each port's PortOptions
 * through SerialChannels and act as a user would, by shortcut, typing and right click.
 */
#include "PanelDriving.h"

#include "app/MainControls.h"
#include "app/WindowAreas.h"
#include "serial/DeviceSpeed.h"
#include "serial/widgets/AreaOptionsSection.h"
#include "serial/widgets/PacketOptionsSection.h"
#include "serial/widgets/PortOptionsDialog.h"
#include "serial/window/PortOptions.h"
#include "serial/window/SerialChannels.h"
#include "settings/ProfileFile.h"
#include "support/WindowFixture.h"
#include "terminal/widgets/TerminalOptionsSection.h"
#include "terminal/widgets/TerminalView.h"
#include "trace/widgets/TraceLogSection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Any port number other than 1 selects port 2's options.
PortOptions& optionsOf(WindowFixture& fx, int port) {
    SerialChannels& channels = *fx.form().areas().serialChannels;
    return port == 1 ? channels.portOptions1() : channels.portOptions2();
}

// The empty default makes a missing key read as an empty string, which the tests compare with
// QString().
QString stored(WindowFixture& fx, const char* section, const char* key) {
    return ReadSetting(fx.configPath(), QString::fromLatin1(section), QString::fromLatin1(key), {});
}

// Port 1's speed group is Frame3 and port 2's is Picture26; their titles show a free speed.
QGroupBox* speedPanel(WindowFixture& fx, int port) {
    return port == 1 ? fx.ui().Frame3 : fx.ui().Picture26;
}

// Opens the port's dialog with its shortcut and types a speed and Enter into
// whatever has the focus, as a user does.
void typeFreeSpeed(WindowFixture& fx, int port, const QString& speed) {
    QTest::keySequence(&fx.form(), PortOptions::shortcut(port));
    // Keys go to the focus widget, so typing waits until the dialog is shown and the speed field
    // has the focus; with an empty speed only Enter is sent.
    QTRY_VERIFY(optionsOf(fx, port).dialog().isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), optionsOf(fx, port).lineSection().speedField());
    QTest::keyClicks(QApplication::focusWidget(), speed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// What a right click gives the widget under the mouse; the X server test
// clicks for real.
void rightClick(QWidget* w) {
    const QPoint at(w->width() / 2, w->height() / 2);
    // A mouse-kind context menu event at the widget's centre, with the global position mapped from
    // it, sent straight to the widget.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
}

// Looks sections up by title and returns the first match's content widget, or nullptr when no
// title matches.
QWidget* sectionContent(const PortOptionsDialog& dialog, const QString& title) {
    for (PortOptionsSection* section : dialog.sections()) {
        if (section->title() == title)
            return static_cast<AreaOptionsSection*>(section)->content();
    }
    return nullptr;
}

} // namespace

class TestPortOptionsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensByRightClickAndShortcut_data();
    void opensByRightClickAndShortcut();
    void typedSpeedIsUsedAtTheNextOpenAndAfterARestart_data();
    void typedSpeedIsUsedAtTheNextOpenAndAfterARestart();
    void clickingASpeedOptionEndsTheFreeSpeed_data();
    void clickingASpeedOptionEndsTheFreeSpeed();
    void speedOutOfRangeIsNotTaken_data();
    void speedOutOfRangeIsNotTaken();
    void windowUsedWithoutTheDialogWritesNoKeysOfIt();
    void damagedStoredOptionsStartWithTheDefaults();
    void otherAreasSectionsApplyFromTheDialog_data();
    void otherAreasSectionsApplyFromTheDialog();
};

void TestPortOptionsWindow::opensByRightClickAndShortcut_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("portOpen");

    // The rows cover each port's heading, its speed, data bits and stop bits groups, and the
    // shortcut, with the port both closed and open.
    QTest::newRow("port-1 heading") << 1 << "heading" << false;
    QTest::newRow("port-1 speed option") << 1 << "speed" << false;
    QTest::newRow("port-1 data bits, port open") << 1 << "bits" << true;
    QTest::newRow("port-2 stop bits, port open") << 2 << "stop" << true;
    QTest::newRow("port-2 heading") << 2 << "heading" << false;
    QTest::newRow("port-1 shortcut") << 1 << "shortcut" << false;
    QTest::newRow("port-2 shortcut, port open") << 2 << "shortcut" << true;
}

void TestPortOptionsWindow::opensByRightClickAndShortcut() {
    QFETCH(int, port);
    QFETCH(QString, opener);
    QFETCH(bool, portOpen);

    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    if (portOpen)
        fx.connectPort(port, port);
    MainControls& c = fx.ui();
    if (opener == u"heading")
        rightClick(port == 1 ? c.Label8[8] : c.Label8[13]);
    else if (opener == u"speed")
        rightClick(port == 1 ? c.comps_ports[2] : c.comps_ports2[2]);
    else if (opener == u"bits")
        rightClick(port == 1 ? c.Frame4 : c.Frame7);
    else if (opener == u"stop")
        rightClick(port == 1 ? c.Frame9 : c.Frame8);
    else
        QTest::keySequence(&fx.form(), PortOptions::shortcut(port));

    PortOptionsDialog& dialog = optionsOf(fx, port).dialog();
    QTRY_VERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Параметры порта %1").arg(port));
    // 3 - port is the other port, whose dialog must stay hidden.
    QVERIFY(!optionsOf(fx, 3 - port).dialog().isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), optionsOf(fx, port).lineSection().speedField());
    // The heading's tool tip names the dialog and the shortcut.
    const QString tip = (port == 1 ? c.Label8[8] : c.Label8[13])->toolTip();
    QVERIFY(tip.contains(PortOptionsDialog::TitleText));
    QVERIFY(tip.contains(PortOptions::shortcut(port).toString(QKeySequence::NativeText)));
    // Escape in the speed field closes the dialog without applying anything.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog.isVisible());
}

void TestPortOptionsWindow::typedSpeedIsUsedAtTheNextOpenAndAfterARestart_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("speed");

    // Each speed is missing from the port's own options: some are offered by the other panel, and
    // one lies above them.
    QTest::newRow("port 1, odd speed") << 1 << "250000";
    QTest::newRow("port 1, 57600 of the other panel") << 1 << "57600";
    QTest::newRow("port 2, above its options") << 2 << "921600";
    QTest::newRow("port 2, 115200 of the other panel") << 2 << "115200";
}

void TestPortOptionsWindow::typedSpeedIsUsedAtTheNextOpenAndAfterARestart() {
    QFETCH(int, port);
    QFETCH(QString, speed);

    QByteArray ini;
    {
        WindowFixture fx;
        QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
        // The rate stored for the option chosen in the panel, read before the free speed is typed.
        const QString optionSpeed = stored(fx, port == 1 ? "Baud" : "Baud2", "Rate");
        typeFreeSpeed(fx, port, speed);
        QTRY_VERIFY(!optionsOf(fx, port).dialog().isVisible());

        const char* section = port == 1 ? "PortOptions" : "PortOptions2";
        QCOMPARE(stored(fx, section, "Speed"), speed);
        // The window's own speed keys keep the option's speed for an older build.
        QCOMPARE(stored(fx, port == 1 ? "Baud" : "Baud2", "Rate"), optionSpeed);
        QCOMPARE(speedPanel(fx, port)->title(), QStringLiteral("Скорость ") + speed);

        fx.connectPort(port, port);
        // The open pseudo-terminal runs at the typed speed, and the fixture's error log stays
        // empty.
        QCOMPARE(DeviceSpeed::read(fx.pty(port).slaveFd()), speed.toInt());
        QVERIFY(fx.errorLogLines().isEmpty());
        // The config is kept as bytes so a second window can start from it after the first is
        // gone.
        ini = fx.folder().read(QStringLiteral("config.ini"));
    }
    WindowFixture again(WindowFixture::Ports::Ptys, ini);
    QCOMPARE(speedPanel(again, port)->title(), QStringLiteral("Скорость ") + speed);
    const PortLineTexts& line = port == 1 ? again.form().state().line1 : again.form().state().line2;
    // The restarted window shows the speed and builds its settings string from it with N, 8 and 1.
    QCOMPARE(line.settingsString(), speed + QStringLiteral(",N,8,1"));
}

void TestPortOptionsWindow::clickingASpeedOptionEndsTheFreeSpeed_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("optionSpeed");

    // The option chosen before the free speed was typed, and another one.
    QTest::newRow("port 1, the chosen option") << 1 << 0 << "2400";
    QTest::newRow("port 1, another option") << 1 << 6 << "115200";
    QTest::newRow("port 2, another option") << 2 << 4 << "19200";
}

void TestPortOptionsWindow::clickingASpeedOptionEndsTheFreeSpeed() {
    QFETCH(int, port);
    QFETCH(int, option);
    QFETCH(QString, optionSpeed);

    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    typeFreeSpeed(fx, port, QStringLiteral("74880"));
    QTRY_VERIFY(!optionsOf(fx, port).dialog().isVisible());
    fx.connectPort(port, port);
    QCOMPARE(DeviceSpeed::read(fx.pty(port).slaveFd()), 74880);

    QRadioButton* choice = port == 1 ? fx.ui().comps_ports[option] : fx.ui().comps_ports2[option];
    // Clicked near the left edge, halfway down the button.
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));

    QVERIFY(choice->isChecked());
    QCOMPARE(speedPanel(fx, port)->title(), QStringLiteral("Скорость обмена"));
    // The stored free speed is cleared and the title goes back to the plain heading.
    QCOMPARE(stored(fx, port == 1 ? "PortOptions" : "PortOptions2", "Speed"), QString());
    // The open port went back to the option's speed.
    QCOMPARE(DeviceSpeed::read(fx.pty(port).slaveFd()), optionSpeed.toInt());
    // The dialog opens empty again.
    optionsOf(fx, port).open();
    QCOMPARE(optionsOf(fx, port).lineSection().speedField()->text(), QString());
}

void TestPortOptionsWindow::speedOutOfRangeIsNotTaken_data() {
    QTest::addColumn<QString>("typed");

    // Each typed value lies outside the speeds the dialog accepts, zero included.
    QTest::newRow("below the lowest") << "49";
    QTest::newRow("above the highest") << "4000001";
    QTest::newRow("zero") << "0";
}

void TestPortOptionsWindow::speedOutOfRangeIsNotTaken() {
    QFETCH(QString, typed);

    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    typeFreeSpeed(fx, 1, typed);
    // Enter does nothing while the speed cannot be used; the dialog stays.
    QVERIFY(optionsOf(fx, 1).dialog().isVisible());
    // Nothing reaches config.ini, the line state or the panel title.
    QCOMPARE(stored(fx, "PortOptions", "Speed"), QString());
    QCOMPARE(fx.form().state().line1.FreeSpeed, QString());
    QCOMPARE(speedPanel(fx, 1)->title(), QStringLiteral("Скорость обмена"));
}

void TestPortOptionsWindow::windowUsedWithoutTheDialogWritesNoKeysOfIt() {
    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    // Picks a line choice in the panel and connects, ordinary use that must not touch the dialog's
    // keys.
    PanelDriving::chooseLine(fx, 1, 4, 2, 1);
    fx.connectPort(1, 1);
    // Confirmed without a change.
    typeFreeSpeed(fx, 1, QString());
    QTRY_VERIFY(!optionsOf(fx, 1).dialog().isVisible());
    PanelDriving::clickConnect(fx, 1);
    fx.form().close();

    const QByteArray ini = fx.folder().read(QStringLiteral("config.ini"));
    // Neither section name appears in the file, so no key of either PortOptions section was
    // written.
    QVERIFY(!ini.contains("PortOptions"));
    QCOMPARE(fx.ui().Frame3->title(), QStringLiteral("Скорость обмена"));
    QCOMPARE(fx.ui().Frame4->title(), QStringLiteral("Биты"));
    QCOMPARE(fx.ui().Frame9->title(), QStringLiteral("Стоп биты"));
    // The titles are the plain headings, with no free speed or other choice shown in them.
    QVERIFY(fx.ui().imgRTS->isEnabled());
}

void TestPortOptionsWindow::damagedStoredOptionsStartWithTheDefaults() {
    // Each value is damaged in a different way: a speed of 12 or one that is not a number, a
    // parity of Q or nothing, a flow of 7 or -1.
    const QByteArray ini = "[PortOptions]\r\nSpeed=12\r\nParity=Q\r\nFlow=7\r\n"
                           "[PortOptions2]\r\nSpeed=fast\r\nParity=\r\nFlow=-1\r\n";
    WindowFixture fx(WindowFixture::Ports::Ptys, ini);
    // Both lines fall back to no free speed, parity N and no flow control.
    for (const PortLineTexts* line : {&fx.form().state().line1, &fx.form().state().line2}) {
        QCOMPARE(line->FreeSpeed, QString());
        QCOMPARE(line->Parity, QChar(u'N'));
        QCOMPARE(line->Flow, LineSettings::FlowControl::None);
    }
    QCOMPARE(fx.ui().Frame3->title(), QStringLiteral("Скорость обмена"));
    // Frame3 is port 1's speed group and Frame8 is port 2's stop bits group.
    QCOMPARE(fx.ui().Frame8->title(), QStringLiteral("Стоп биты"));
}

void TestPortOptionsWindow::otherAreasSectionsApplyFromTheDialog_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("port 1") << 1;
    QTest::newRow("port 2") << 2;
}

// The packet and terminal sections sit under the line in each port's dialog,
// come up showing what is in force and put what is confirmed in force.
void TestPortOptionsWindow::otherAreasSectionsApplyFromTheDialog() {
    QFETCH(int, port);
    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    PortOptionsDialog& dialog = optionsOf(fx, port).dialog();
    QTest::keySequence(&fx.form(), PortOptions::shortcut(port));
    QTRY_VERIFY(dialog.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), optionsOf(fx, port).lineSection().speedField());

    QStringList titles;
    for (const PortOptionsSection* section : dialog.sections())
        titles.append(section->title());
    // The line section comes first, then the packet, terminal and trace log sections, in that
    // order.
    QCOMPARE(titles, (QStringList{QStringLiteral("Линия"), PacketOptionsSection::Heading,
                                  TerminalOptionsSection::Heading, TraceLogSection::Heading}));
    auto* packets =
        qobject_cast<PacketOptionsSection*>(sectionContent(dialog, PacketOptionsSection::Heading));
    auto* terminal = qobject_cast<TerminalOptionsSection*>(
        sectionContent(dialog, TerminalOptionsSection::Heading));
    QVERIFY(packets && terminal);
    // The values in force by default: packet end 0, pause on and 550 history lines.
    QCOMPARE(packets->packetEnd()->currentIndex(), 0);
    QVERIFY(terminal->pauseBox()->isChecked());
    QCOMPARE(terminal->historyBox()->value(), 550);
    // The good-packets-only box is visible within the dialog only for port 2.
    QCOMPARE(packets->goodPacketsOnly()->isVisibleTo(&dialog), port == 2);

    packets->packetEnd()->setCurrentIndex(1);
    terminal->historyBox()->setValue(20000);
    // Return in the speed field confirms every section at once, not just the line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());

    const char* section = port == 1 ? "PortOptions" : "PortOptions2";
    // PacketEnd and HistoryLines land in the port's own section; Speed stays empty because the
    // speed field was left blank.
    QCOMPARE(stored(fx, section, "PacketEnd"), QStringLiteral("1"));
    QCOMPARE(stored(fx, section, "HistoryLines"), QStringLiteral("20000"));
    QCOMPARE(stored(fx, section, "Speed"), QString());
    TerminalView* view = port == 1 ? fx.ui().txtTerminal : fx.ui().txtTerminal2;
    // The history length is applied to the port's terminal view as well as stored.
    QCOMPARE(view->historyLines(), 20000);

    // Opened again, the sections show what is now in force.
    dialog.openLoaded();
    QTRY_VERIFY(dialog.isVisible());
    QCOMPARE(packets->packetEnd()->currentIndex(), 1);
    QCOMPARE(terminal->historyBox()->value(), 20000);
    // reject closes the dialog without applying anything.
    dialog.reject();
}

QTEST_MAIN(TestPortOptionsWindow)
#include "tst_portoptions_window.moc"
