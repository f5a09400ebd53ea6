/*
 * Runs the full window through WindowFixture and pushes real frames into port 1 or 2 through the
 * fixture's pty, checking what the packet check does on screen. Each test opens a port with
 * openPort, turns the check on through the port's PacketOptionsSection with checkPackets, sends
 * frames with sendFrame, and then reads the terminal's line marks and pixels, the port-2 packet
 * list, the counters and what the pty master got back. openPort must come before checkPackets and
 * sendFrame, and sendFrame waits until a new terminal line appears, so every later check sees the
 * packet end's results.
 */
#include "analysis/window/PacketOptionsControl.h"
#include "app/MainControls.h"
#include "controls/widgets/EntryField.h"
#include "serial/widgets/PacketOptionsSection.h"
#include "support/WindowFixture.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtMath>
#include <QtTest>

namespace {

// The longest wait, in milliseconds, for any port or terminal change before a test fails.
constexpr int WaitMs = 5000;
// The colour the terminal and list use for a bad packet; pixels and list items are compared
// against it exactly.
const QColor markRed(220, 0, 0);
const QByteArray goodFrame = QByteArray::fromHex("01030000000AC5CD");
// One bit of the data flipped, the check left as it was.
const QByteArray badFrame = QByteArray::fromHex("01030000000BC5CD");

void click(QAbstractButton* button) {
    // Clicked 6 pixels from the left edge at mid height, where a check box or radio button reacts
    // to the click.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void setTicked(QAbstractButton* box, bool ticked) {
    // Clicks only when the state differs, so calling it twice with the same value leaves the box
    // as it is.
    if (box->isChecked() != ticked)
        click(box);
}

void typeInto(EntryField* field, const QString& text) {
    // The field is cleared first so the typed text replaces the old contents instead of being
    // appended to them.
    field->setText(QString());
    QTest::keyClicks(field->lineEdit(), text);
}

void openPort(WindowFixture& fx, int port) {
    MainControls& c = fx.ui();
    // Port 2's controls need "Both_term" ticked before they can be used.
    if (port == 2)
        setTicked(c.Both_term, true);
    setTicked(port == 1 ? c.params[0] : c.params2[0], true);
    Com_bo* list = port == 1 ? c.Combo1 : c.Com_bo2;
    const QString name = QStringLiteral("COM%1").arg(port);
    // setText fails when the name is not in the list yet, so the name is added and set again.
    if (!list->setText(name)) {
        list->AddItem(name);
        QVERIFY(list->setText(name));
    }
    fx.connectPort(port, port);
    SerialPort& p = port == 1 ? fx.form().MSComm1() : fx.form().MSComm2();
    // Connecting is not immediate; the check retries until the port reports itself open.
    QTRY_VERIFY_WITH_TIMEOUT(p.portOpen(), WaitMs);
}

// The port options as the user sets them: CRC-16/MODBUS on, low byte first.
void checkPackets(WindowFixture& fx, int port, bool on, bool goodOnly) {
    PacketOptionsControl& control = *fx.form().areas().packetOptions;
    // The section is built without a parent, so unique_ptr owns it and deletes it when the
    // function returns.
    std::unique_ptr<PacketOptionsSection> section(control.section(port, nullptr));
    setTicked(section->checkOn(), on);
    // The good-packets-only box is touched only while the check is on; with the check off it keeps
    // its last state.
    if (on)
        setTicked(section->goodPacketsOnly(), goodOnly);
    // The options take effect only when they are applied to the port, not when the boxes are
    // ticked.
    control.apply(port, section->options());
}

// The device sends a frame; returns once its packet has ended.
void sendFrame(WindowFixture& fx, int port, const QByteArray& frame) {
    TerminalView* terminal = port == 1 ? fx.ui().txtTerminal : fx.ui().txtTerminal2;
    // The count of newlines before sending; the packet has ended once one more line appears.
    const qsizetype lines = terminal->text().count(u'\n');
    QVERIFY(fx.pty(port).writeMaster(frame));
    QTRY_COMPARE_WITH_TIMEOUT(terminal->text().count(u'\n'), lines + 1, WaitMs);
}

// Middle of the terminal's line (from 0) while it shows its beginning.
QPoint lineMiddle(const TerminalView& terminal, int line) {
    const QFontMetricsF metrics(terminal.font());
    const int rowHeight =
        qCeil(metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading()));
    return QPoint(20, TerminalView::kMargin + line * rowHeight + rowHeight / 2);
}

} // namespace

class TestReceiveCheckWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A good and a corrupted frame: the corrupted one is marked in red with
    // "CRC" in its tool tip where it is shown, the good one is not, and the
    // error log hears nothing of it.
    void badPacketIsMarked_data() {
        QTest::addColumn<int>("port");
        QTest::newRow("port 1, terminal") << 1;
        QTest::newRow("port 2, terminal, list and counters") << 2;
    }
    void badPacketIsMarked() {
        QFETCH(int, port);
        WindowFixture fx;
        openPort(fx, port);
        checkPackets(fx, port, true, false);
        sendFrame(fx, port, goodFrame);
        sendFrame(fx, port, badFrame);

        TerminalView& terminal = port == 1 ? *fx.ui().txtTerminal : *fx.ui().txtTerminal2;
        QCOMPARE(terminal.lineMarkAt(lineMiddle(terminal, 0)), QString());
        QCOMPARE(terminal.lineMarkAt(lineMiddle(terminal, 1)), QStringLiteral("CRC"));
        // Pending text must be painted before the grab, or the red mark may not be in the image
        // yet.
        QTRY_VERIFY(!terminal.hasPending());
        const QImage shown = terminal.viewport()->grab().toImage();
        // Pixel column 1, at the left edge of the line, is where the red mark shows.
        QCOMPARE(shown.pixelColor(1, lineMiddle(terminal, 1).y()), markRed);
        QVERIFY(shown.pixelColor(1, lineMiddle(terminal, 0).y()) != markRed);

        if (port == 2) {
            MainControls& c = fx.ui();
            const int n = c.List1->count();
            // The good frame is the next-to-last list item and the bad frame the last.
            QCOMPARE(c.List1->item(n - 2)->toolTip(), QString());
            QCOMPARE(c.List1->item(n - 1)->toolTip(), QStringLiteral("CRC"));
            QCOMPARE(c.List1->item(n - 1)->foreground().color(), markRed);
            // Two frames of eight bytes each give "2/16".
            QCOMPARE(c.Label4[7]->text(), QStringLiteral("2/16"));
            QVERIFY(c.lblBadPackets->isVisible());
            QCOMPARE(c.lblBadPackets->text(), QStringLiteral("Ошибок CRC: 1"));
        }
        // A bad check is shown in the window only; it never adds a line to the error log.
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    // The counter of bad packets shows only while port 2 checks its packets.
    void badPacketCounterOnlyWithTheCheck() {
        WindowFixture fx;
        MainControls& c = fx.ui();
        openPort(fx, 2);
        QVERIFY(!c.lblBadPackets->isVisible());
        // With the check off, a corrupted frame is listed like any other packet and gets no tool
        // tip.
        sendFrame(fx, 2, badFrame);
        QCOMPARE(c.List1->item(c.List1->count() - 1)->toolTip(), QString());
        checkPackets(fx, 2, true, false);
        QVERIFY(c.lblBadPackets->isVisible());
        // Turning the check on shows the counter at 0, because the bad frame sent earlier was
        // never checked.
        QCOMPARE(c.lblBadPackets->text(), QStringLiteral("Ошибок CRC: 0"));
        checkPackets(fx, 2, false, false);
        QVERIFY(!c.lblBadPackets->isVisible());
    }

    // With the tools limited to good packets, a corrupted frame is counted
    // and listed but neither answered nor matched.
    void toolsLimitedToGoodPackets_data() {
        QTest::addColumn<bool>("goodOnly");
        QTest::addColumn<QByteArray>("frame");
        // Both columns are the label texts expected from the reply counter and the byte-match
        // counter.
        QTest::addColumn<QString>("replies");
        QTest::addColumn<QString>("matches");
        QTest::newRow("good frame, tools limited") << true << goodFrame << "1"
                                                   << "1";
        QTest::newRow("bad frame, tools limited") << true << badFrame << "0"
                                                  << "0";
        QTest::newRow("bad frame, tools see all") << false << badFrame << "1"
                                                  << "1";
    }
    void toolsLimitedToGoodPackets() {
        QFETCH(bool, goodOnly);
        QFETCH(QByteArray, frame);
        QFETCH(QString, replies);
        QFETCH(QString, matches);
        WindowFixture fx;
        MainControls& c = fx.ui();
        openPort(fx, 2);
        checkPackets(fx, 2, true, goodOnly);
        typeInto(c.txtReplyTrigger, QStringLiteral("01 03"));
        typeInto(c.txtReplyBytes, QStringLiteral("01 83 02"));
        // Check5 is ticked after the trigger and reply are typed, and Check4 after the pattern.
        setTicked(c.Check5, true);
        typeInto(c.txtSoundBytes, QStringLiteral("01 03"));
        setTicked(c.Check4, true);

        sendFrame(fx, 2, frame);
        // One packet of eight bytes; the retry waits until the packet end has updated the counts.
        QTRY_COMPARE(c.Label4[7]->text(), QStringLiteral("1/8"));
        QCOMPARE(c.lbl_counts3->text(), replies);
        QCOMPARE(c.lbl_counts2->text(), matches);
        if (replies == QLatin1String("1")) {
            // The reply carries port 2's check too.
            QCOMPARE(fx.pty(2).readMaster(WaitMs, 5), QByteArray::fromHex("018302C0F1"));
        }
    }
};

QTEST_MAIN(TestReceiveCheckWindow)
#include "tst_receive_check_window.moc"
