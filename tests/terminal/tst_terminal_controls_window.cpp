/*
 * Tests the display-mode, view, scroll, font-size and both-terminals controls of the main window
 * on fake ports. Each test builds a WindowFixture, acts through the choose and click helpers, and
 * checks three things: the widgets, the views held by the window's displayMode area, and the
 * values written to settings under the Keys names. For port 1, a display-mode choice shows the
 * pct_outs badge for a limited time driven by timer5, and reconnects the port when it is open. For
 * port 2, a choice does neither. Each click on Both_term sets the window width to the old width
 * plus 10 twips.
 */
#include "WindowSteps.h"

#include "app/WindowAreas.h"
#include "controls/widgets/Twips.h"
#include "settings/SettingKeys.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/DisplayModeChoice.h"

#include <QLabel>

using namespace WindowSteps;

class TestTerminalControlsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void displayModeChoice_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("badge");
        // code is the view code expected in the area state and settings; badge says whether
        // pct_outs should appear (port 1 only).
        QTest::newRow("port 1 HEX") << 1 << 0 << "0" << true;
        QTest::newRow("port 1 ASCII") << 1 << 1 << "1" << true;
        QTest::newRow("port 2 HEX") << 2 << 0 << "0" << false;
        QTest::newRow("port 2 ASCII") << 2 << 1 << "1" << false;
    }
    void displayModeChoice() {
        QFETCH(int, port);
        QFETCH(int, option);
        QFETCH(QString, code);
        QFETCH(bool, badge);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        auto& c = fx.ui();
        showPort2(fx);
        // The start-up restore may have shown the badge already.
        c.pct_outs->hide();
        const auto& options = port == 1 ? c.params : c.params2;
        // The chosen entry is options[option]; 1 - option names the other entry of the two-entry
        // group.
        choose(options[option], options[1 - option]);

        const bool ascii = option == 1;
        const auto& s = fx.form().areas().displayMode->views();
        QCOMPARE(port == 1 ? s.AsciiView1 : s.AsciiView2, ascii);
        QCOMPARE(port == 1 ? s.ViewCode1 : s.ViewCode2, code);
        // Check1 or Check2 is visible only while its port is in ASCII mode.
        QCOMPARE((port == 1 ? c.Check1 : c.Check2)->isVisible(), ascii);
        const auto& settings = fx.form().settings();
        QCOMPARE(settings.read(port == 1 ? Keys::ParametrsNum : Keys::Parametrs2Num),
                 QString::number(option));
        QCOMPARE(settings.read(port == 1 ? Keys::ParametrsParam : Keys::Parametrs2Param), code);
        // Label9 mirrors only port 1's mode.
        if (port == 1)
            QCOMPARE(c.Label9->text(), ascii ? QStringLiteral("ASCII") : QStringLiteral("HEX"));
        if (!badge) {
            QVERIFY(c.pct_outs->isHidden());
            return;
        }
        QVERIFY(c.pct_outs->isVisible());
        // A shown badge must hide itself within 4 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(c.pct_outs->isHidden(), 4000);
    }

    // After 1.5 s of the badge timer, a second choice must leave timer5 running on; a restart
    // would put its remaining time back near its full interval, failing the under-2000 ms check.
    void badgeTimeNotRestartedByAnotherChoice() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        auto& c = fx.ui();
        choose(c.params[1], c.params[0]);
        const QTimer& timer5 = fx.form().areas().displayMode->timer5();
        QTest::qWait(1500);
        choose(c.params[0], c.params[1]);
        QVERIFY(timer5.isActive());
        QVERIFY2(timer5.remainingTime() < 2000,
                 qPrintable(QString::number(timer5.remainingTime())));
    }

    void port1ReconnectedOnlyWhenOpen() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        auto& c = fx.ui();
        auto& port = fx.fake(1);
        choose(c.params[1], c.params[0]);
        // Changing the mode while the port is closed opens nothing.
        QCOMPARE(port.openCount, 0);
        connectPort(fx, 1, 1);
        // connectPort itself opens the port, so the count is taken after it.
        const int opened = port.openCount;
        choose(c.params[0], c.params[1]);
        // On an open port, the mode change closes the port once and opens it once again.
        QTRY_COMPARE(port.openCount, opened + 1);
        QCOMPARE(port.closeCount, 1);
        QVERIFY(port.portOpen());
        QVERIFY(!c.params[1]->isChecked());
        // Port 2 open as well: its own mode choice must close nothing.
        fx.fake(2).setPortOpen(true);
        showPort2(fx);
        choose(c.params2[1], c.params2[0]);
        QCOMPARE(fx.fake(2).closeCount, 0);
    }

    void port2ViewChoice_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("terminalShown");
        QTest::newRow("Text Box") << 0 << true;
        QTest::newRow("List Box") << 1 << false;
    }
    // Option 0 is the text box and option 1 the list box; Check6 belongs to the list and shows
    // with it.
    void port2ViewChoice() {
        QFETCH(int, option);
        QFETCH(bool, terminalShown);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        auto& c = fx.ui();
        showPort2(fx);
        choose(c.Option1[option], c.Option1[1 - option]);
        QCOMPARE(c.txtTerminal2->isVisible(), terminalShown);
        QCOMPARE(c.List1->isVisible(), !terminalShown);
        QCOMPARE(c.Check6->isVisible(), !terminalShown);
        // ListViewNum stores the chosen option's index.
        QCOMPARE(fx.form().settings().read(Keys::ListViewNum), QString::number(option));
    }

    // Check6 toggles ScroolNum between "1" and "0" and sets whether List1 keeps its newest entry
    // in view.
    void keepNewestBoxStored() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        auto& c = fx.ui();
        showPort2(fx);
        choose(c.Option1[1], c.Option1[0]);
        click(c.Check6);
        QVERIFY(c.Check6->isChecked());
        QCOMPARE(fx.form().settings().read(Keys::ScroolNum), QStringLiteral("1"));
        QVERIFY(c.List1->keepNewestVisible());
        click(c.Check6);
        QCOMPARE(fx.form().settings().read(Keys::ScroolNum), QStringLiteral("0"));
        QVERIFY(!c.List1->keepNewestVisible());
    }

    void fontSize_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("points");
        QTest::newRow("port 1, 8") << 1 << 8;
        QTest::newRow("port 1, 14") << 1 << 14;
        QTest::newRow("port 2, 16") << 2 << 16;
    }
    void fontSize() {
        QFETCH(int, port);
        QFETCH(int, points);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        auto& c = fx.ui();
        // Combo3 sets port 1's font size, Combo6 port 2's.
        Com_bo* list = port == 1 ? c.Combo3 : c.Combo6;
        // Makes sure the size list has its entries so that setText can pick one and report
        // success.
        ensureEntries(list, fontSizes());
        const int listBefore = c.List1->font().pointSize();
        QVERIFY(list->setText(QString::number(points)));
        QCOMPARE((port == 1 ? c.txtTerminal : c.txtTerminal2)->font().pointSize(), points);
        // Only port 2's size also changes the packet list; port 1 leaves it at its earlier size.
        QCOMPARE(c.List1->font().pointSize(), port == 2 ? points : listBefore);
    }

    void bothTerminalsWidenTheWindow() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        auto& c = fx.ui();
        QWidget& form = fx.form();
        // The first click shows the second terminal and the second hides it; the width check runs
        // after each.
        for (const bool shown : {true, false}) {
            const int before = form.width();
            // Computed from the width before each click: pixels to twips, plus 10, then back to
            // pixels, going through the same conversion as the form.
            const int expected = Twips::toPixels(Twips::fromPixels(before, form) + 10, form);
            click(c.Both_term);
            QCOMPARE(c.Both_term->isChecked(), shown);
            // QTRY waits, since the resize and visibility change may settle after the click
            // returns.
            QTRY_COMPARE(form.width(), expected);
            QTRY_COMPARE(c.Picture8->isVisible(), shown);
        }
    }
};

QTEST_MAIN(TestTerminalControlsWindow)
#include "tst_terminal_controls_window.moc"
