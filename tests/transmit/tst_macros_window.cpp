/*
 * Drives the macros area of the main window through WindowFixture: each macro row has a content
 * field, a send button and a name field. A macro is sent through port 1 as the chosen view says,
 * with text upper-cased and the field rewritten. Name fields left empty get a grey "TEXT"
 * placeholder when a check timer runs out. Clicking a placeholder clears it and arms the timer
 * again, and the tests shorten the timer's interval to see its runs.
 */
#include "SendWindowKit.h"

#include "controls/widgets/ButSam.h"
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/EntryField.h"
#include "transmit/window/MacrosControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace SendWindowKit;

namespace {

// The grey the placeholder text is drawn in.
const QColor grey(192, 192, 192);

MacrosControl& macros(WindowFixture& fx) {
    return *fx.form().areas().macros;
}

} // namespace

class MacrosWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sendButtonSendsTheContent_data();
    void sendButtonSendsTheContent();
    void contentReachesTheDevice();
    void placeholderShownAfterTheCheck();
    void clickedPlaceholderComesBackWhenLeftEmpty();
    void typedNameTurnsBlackAtTheCheck();
    void armingKeepsTheRunningCountdown();
};

void MacrosWindowTest::sendButtonSendsTheContent_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("lineEnd");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QString>("contentAfter");

    using W = QList<QByteArray>;
    // In hex view each byte is its own write, and the field is rewritten in capitals.
    QTest::newRow("hex") << 0 << true << false << "aa 0d" << W{"\xAA", "\x0D"} << "AA 0D";
    QTest::newRow("ascii") << 2 << false << false << "hello" << W{"HELLO"} << "HELLO";
    // With Check1 ticked, the content and its CR LF go out in one write.
    QTest::newRow("ascii with line end")
        << 4 << false << true << "hello" << W{"HELLO\r\n"} << "HELLO";
    // An empty macro writes nothing, not even the line end.
    QTest::newRow("empty content") << 1 << false << true << "" << W{} << "";
    // µ has no capital in the code page, so it stays 0xB5 while the s becomes S.
    QTest::newRow("micro sign stays") << 3 << false << false << "µs" << W{"\xB5S"} << "µS";
}

void MacrosWindowTest::sendButtonSendsTheContent() {
    QFETCH(int, row);
    QFETCH(bool, hex);
    QFETCH(bool, lineEnd);
    QFETCH(QString, content);
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QString, contentAfter);

    // With fake ports, each write is recorded rather than sent to a device.
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseView(fx, 1, hex);
    openPort(fx, 1);
    fx.ui().Check1->setChecked(lineEnd);
    fx.ui().Text2->setText(QStringLiteral("send line"));
    typeInto(*fx.ui().l_macros[row], content);

    QTest::mouseClick(fx.ui().s_macros[row], Qt::LeftButton);

    QCOMPARE(fx.fake(1).writes, writes);
    QCOMPARE(fx.ui().l_macros[row]->Text(), contentAfter);
    // Sending a macro leaves the send line untouched.
    QCOMPARE(fx.ui().Text2->Text(), QStringLiteral("send line"));
}

void MacrosWindowTest::contentReachesTheDevice() {
    WindowFixture fx;
    chooseView(fx, 1, true);
    openPort(fx, 1);
    typeInto(*fx.ui().l_macros[3], QStringLiteral("aa 0d"));

    QTest::mouseClick(fx.ui().s_macros[3], Qt::LeftButton);

    // Waits at most 2000 ms for 2 bytes on the device side of the pseudo-terminal.
    QCOMPARE(fx.pty(1).readMaster(2000, 2), QByteArray("\xAA\x0D"));
}

void MacrosWindowTest::placeholderShownAfterTheCheck() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    fx.ui().U_macros[1]->setText(QStringLiteral("Reset"));
    fx.ui().U_macros[2]->setText(QString());
    macros(fx).setPlaceholderCheckInterval(100);

    // Waits until the first check has run and the timer has stopped.
    QTRY_VERIFY(!macros(fx).placeholderTimer().isActive());
    QTRY_COMPARE(fx.ui().U_macros[2]->Text(), QStringLiteral("TEXT"));
    QCOMPARE(fx.ui().U_macros[2]->ForeColor(), grey);
    // A name that was set stays black and keeps its text.
    QCOMPARE(fx.ui().U_macros[1]->Text(), QStringLiteral("Reset"));
    QCOMPARE(fx.ui().U_macros[1]->ForeColor(), QColor(Qt::black));
}

void MacrosWindowTest::clickedPlaceholderComesBackWhenLeftEmpty() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    ColorEntryField& name = *fx.ui().U_macros[0];
    macros(fx).setPlaceholderCheckInterval(200);
    QTRY_COMPARE(name.ForeColor(), grey);
    QTRY_VERIFY(!macros(fx).placeholderTimer().isActive());
    QCOMPARE(name.Text(), QStringLiteral("TEXT"));

    // Clicking the placeholder empties the field, turns it black and arms the timer.
    QTest::mouseClick(name.lineEdit(), Qt::LeftButton);

    QCOMPARE(name.Text(), QString());
    QCOMPARE(name.ForeColor(), QColor(Qt::black));
    QVERIFY(macros(fx).placeholderTimer().isActive());
    // Left empty, the field gets the placeholder back at the next check.
    QTRY_COMPARE(name.Text(), QStringLiteral("TEXT"));
    QCOMPARE(name.ForeColor(), grey);
}

void MacrosWindowTest::typedNameTurnsBlackAtTheCheck() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    ColorEntryField& name = *fx.ui().U_macros[4];
    macros(fx).setPlaceholderCheckInterval(200);
    QTRY_COMPARE(name.ForeColor(), grey);
    QTRY_VERIFY(!macros(fx).placeholderTimer().isActive());

    QTest::mouseClick(name.lineEdit(), Qt::LeftButton);
    QTest::keyClicks(name.lineEdit(), QStringLiteral("Ping"));

    // After the check, the typed name stays and is still black.
    QTRY_VERIFY(!macros(fx).placeholderTimer().isActive());
    QCOMPARE(name.Text(), QStringLiteral("Ping"));
    QCOMPARE(name.ForeColor(), QColor(Qt::black));
}

void MacrosWindowTest::armingKeepsTheRunningCountdown() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    // The short interval lets the first check finish, and the long one then leaves a countdown
    // long enough to measure.
    macros(fx).setPlaceholderCheckInterval(100);
    QTRY_VERIFY(!macros(fx).placeholderTimer().isActive());
    macros(fx).setPlaceholderCheckInterval(5000);

    QTest::mouseClick(fx.ui().U_macros[0]->lineEdit(), Qt::LeftButton);
    const int firstRemaining = macros(fx).placeholderTimer().remainingTime();
    QTest::qWait(300);
    // Typing into another name 300 ms after arming must not restart the countdown: for example,
    // 5000 ms left at the click must be at most 4750 after.
    QTest::keyClicks(fx.ui().U_macros[1]->lineEdit(), QStringLiteral("x"));

    QVERIFY(macros(fx).placeholderTimer().isActive());
    QVERIFY(macros(fx).placeholderTimer().remainingTime() <= firstRemaining - 250);
}

QTEST_MAIN(MacrosWindowTest)
#include "tst_macros_window.moc"
