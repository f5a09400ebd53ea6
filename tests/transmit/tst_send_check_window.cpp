/*
 * Checks that the check bytes set in the port options are added to every line the window sends,
 * whichever sender puts it out. checkFrames sets the options the way a user would, portOf gives
 * the port each sender uses, and sendOnce makes one sender put one line out and returns what the
 * device side of that port received. Tests on port 2 tick Both_term first. Each test then reads
 * the device for a short while more, to show that nothing else follows the line.
 */
#include "SendWindowKit.h"

#include "analysis/window/PacketOptionsControl.h"
#include "app/WindowAreas.h"
#include "codecs/FrameCheck.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "serial/widgets/PacketOptionsSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace SendWindowKit;

namespace {

// Every way a line can leave the window; portOf maps each one to its port.
enum class Sender { SendLine1, SendLine2, Macro, Cyclic, Generator, Reply };

// Its CRC-16/MODBUS, low byte first, is C5 CD, the last two bytes the rows expect.
const QString modbusRequest = QStringLiteral("01 03 00 00 00 0A");

// The user's way through the port options: the port's check ticked and
// chosen in the section, and the section applied.
void checkFrames(WindowFixture& fx, int port, const FrameCheck& check, bool asciiLines) {
    PacketOptionsControl& control = *fx.form().areas().packetOptions;
    // The section is made without a parent and owned here, so it is deleted when checkFrames
    // returns.
    std::unique_ptr<PacketOptionsSection> section(control.section(port, nullptr));
    section->checkOn()->click();
    // The type list is indexed by the CheckAlgorithm value; the order list has low byte first at 0
    // and high byte first at 1.
    section->checkType()->setCurrentIndex(int(check.algorithm));
    section->checkOrder()->setCurrentIndex(check.order == CheckByteOrder::HighFirst ? 1 : 0);
    // The start field counts from 1, so skipping 1 byte means starting at byte 2.
    section->checkFrom()->setValue(check.skipBytes + 1);
    // A click toggles the box, so it is clicked only when its state differs from the one asked
    // for.
    if (section->checkAscii()->isChecked() != asciiLines)
        section->checkAscii()->click();
    // The options take effect only once they are applied to the port.
    control.apply(port, section->options());
}

int portOf(Sender sender) {
    switch (sender) {
    case Sender::SendLine1:
    case Sender::Macro:
    case Sender::Generator:
        return 1;
    case Sender::SendLine2:
    case Sender::Cyclic:
    case Sender::Reply:
        return 2;
    }
    // Reached only for a value outside the enum.
    return 1;
}

// Makes the sender send the line once (a repeating one is stopped after the
// first line has reached the device).
QByteArray sendOnce(WindowFixture& fx, Sender sender, const QString& line, qsizetype length) {
    MainControls& c = fx.ui();
    PtyPair& device = fx.pty(portOf(sender));
    switch (sender) {
    case Sender::SendLine1:
        typeInto(*c.Text2, line);
        c.Command1->Click();
        break;
    case Sender::SendLine2:
        typeInto(*c.Text4, line);
        c.ButSam6->Click();
        break;
    case Sender::Macro:
        typeInto(*c.l_macros[2], line);
        QTest::mouseClick(c.s_macros[2], Qt::LeftButton);
        break;
    case Sender::Cyclic: {
        typeInto(*c.Text4, line);
        // Cyclic sends repeat every 100 ms while Check3 is ticked: the first line is read, the box
        // is clicked again to stop, and left keeps only that line if more has arrived.
        fillIntervals(*c.Com_bo3);
        c.Com_bo3->setText(QStringLiteral("100"));
        c.Check3->click();
        const QByteArray got = device.readMaster(3000, length);
        c.Check3->click();
        return got.left(length);
    }
    case Sender::Generator: {
        typeInto(*c.Text2, line);
        // The generator repeats on port 1 in the same way, started and stopped by Check7.
        fillIntervals(*c.Com_bo4);
        c.Com_bo4->setText(QStringLiteral("100"));
        c.Check7->click();
        const QByteArray got = device.readMaster(3000, length);
        c.Check7->click();
        return got.left(length);
    }
    case Sender::Reply:
        // 0x11 is the trigger: when the device writes it, the window answers with the reply bytes.
        typeInto(*c.txtReplyTrigger, QStringLiteral("11"));
        typeInto(*c.txtReplyBytes, line);
        if (!c.Check5->isChecked())
            c.Check5->click();
        device.writeMaster(QByteArray("\x11", 1));
        break;
    }
    // Reads until length bytes have arrived or 3000 ms have passed.
    return device.readMaster(3000, length);
}

} // namespace

class SendCheckWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every sender of a port with its check on sends the check after the
    // line's bytes, on the wire as the check's byte order says.
    void everySenderAddsTheCheck_data() {
        QTest::addColumn<int>("sender");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("skip");
        QTest::addColumn<QByteArray>("wire");
        const QByteArray modbus = QByteArray::fromHex("01030000000AC5CD");
        const int crc = int(CheckAlgorithm::Crc16Modbus);
        const int low = int(CheckByteOrder::LowFirst);
        QTest::newRow("port 1 send line") << int(Sender::SendLine1) << crc << low << 0 << modbus;
        QTest::newRow("port 2 send line") << int(Sender::SendLine2) << crc << low << 0 << modbus;
        QTest::newRow("macro") << int(Sender::Macro) << crc << low << 0 << modbus;
        QTest::newRow("cyclic send") << int(Sender::Cyclic) << crc << low << 0 << modbus;
        QTest::newRow("generator") << int(Sender::Generator) << crc << low << 0 << modbus;
        QTest::newRow("automatic reply") << int(Sender::Reply) << crc << low << 0 << modbus;
        // With skip 1 the check covers only bytes 2 to 6, so the expected check is computed over
        // those bytes with no skip, high byte first.
        QTest::newRow("send line, CRC-16/XMODEM high byte first from byte 2")
            << int(Sender::SendLine2) << int(CheckAlgorithm::Crc16Xmodem)
            << int(CheckByteOrder::HighFirst) << 1
            << QByteArray::fromHex("01030000000A") +
                   checkBytes({CheckAlgorithm::Crc16Xmodem, CheckByteOrder::HighFirst, 0},
                              QByteArray::fromHex("030000000A"));
        // For the LRC, the request bytes add up to 0x0E, and its two's complement is 0xF2.
        QTest::newRow("macro, LRC") << int(Sender::Macro) << int(CheckAlgorithm::Lrc) << low << 0
                                    << QByteArray::fromHex("01030000000AF2");
    }
    void everySenderAddsTheCheck() {
        QFETCH(int, sender);
        QFETCH(int, algorithm);
        QFETCH(int, order);
        QFETCH(int, skip);
        QFETCH(QByteArray, wire);
        WindowFixture fx;
        const int port = portOf(Sender(sender));
        // Both_term is clicked only when it is off, so port 2's controls are enabled.
        if (port == 2 && !fx.ui().Both_term->isChecked())
            fx.ui().Both_term->click();
        chooseView(fx, port, true);
        openPort(fx, port);
        checkFrames(fx, port, {CheckAlgorithm(algorithm), CheckByteOrder(order), skip}, false);
        QCOMPARE(sendOnce(fx, Sender(sender), modbusRequest, wire.size()), wire);
        // Nothing more arrives within 200 ms, so the check is sent once and any repeating sender
        // has stopped.
        QCOMPARE(fx.pty(port).readMaster(200), QByteArray());
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    // An ASCII line gets the check only when the user asked for it, and the
    // check goes before the line end it covers not.
    void asciiLinesOnlyWhenAsked_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("asciiLines");
        QTest::addColumn<QByteArray>("wire");
        // The check covers only "AT", not the line end that follows it.
        const QByteArray check =
            checkBytes({CheckAlgorithm::Crc16Modbus, CheckByteOrder::LowFirst, 0}, "AT");
        // Port 1 ends a line with CR LF, port 2 with CR.
        QTest::newRow("port 1, not asked") << 1 << false << QByteArray("AT\r\n");
        QTest::newRow("port 1, asked") << 1 << true << "AT" + check + "\r\n";
        QTest::newRow("port 2, not asked") << 2 << false << QByteArray("AT\r");
        QTest::newRow("port 2, asked") << 2 << true << "AT" + check + "\r";
    }
    void asciiLinesOnlyWhenAsked() {
        QFETCH(int, port);
        QFETCH(bool, asciiLines);
        QFETCH(QByteArray, wire);
        WindowFixture fx;
        MainControls& c = fx.ui();
        if (port == 2 && !c.Both_term->isChecked())
            c.Both_term->click();
        chooseView(fx, port, false);
        openPort(fx, port);
        QCheckBox* lineEnd = port == 1 ? c.Check1 : c.Check2;
        if (!lineEnd->isChecked())
            lineEnd->click();
        checkFrames(fx, port, {}, asciiLines);
        QCOMPARE(sendOnce(fx, port == 1 ? Sender::SendLine1 : Sender::SendLine2,
                          QStringLiteral("AT"), wire.size()),
                 wire);
    }

    // The other port's check is its own: port 1 with a check, port 2 without.
    void checkBelongsToItsPort() {
        WindowFixture fx;
        fx.ui().Both_term->click();
        chooseView(fx, 2, true);
        openPort(fx, 2);
        checkFrames(fx, 1, {}, false);
        // Asking for 8 bytes would let a 2-byte check show up; only the six request bytes may
        // arrive.
        QCOMPARE(sendOnce(fx, Sender::SendLine2, modbusRequest, 8),
                 QByteArray::fromHex("01030000000A"));
    }
};

QTEST_MAIN(SendCheckWindowTest)
#include "tst_send_check_window.moc"
