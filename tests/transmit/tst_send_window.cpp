/*
 * Tests the two send lines of the main window, with their send and paste buttons and their
 * line-end boxes. Port 1 sends text in capitals with CR LF in one write, while port 2 sends text
 * as typed and its CR as a separate write; in hex view each token is its own write. Failures
 * become log records under the sender's label, counted with logRecords. A line the code page
 * cannot hold, or that would not fit the room the port has, is refused whole, and its field stays
 * marked until it is changed. Tests with fake ports check the writes, and those with a
 * pseudo-terminal read what the device receives.
 */
#include "SendWindowKit.h"

#include "controls/widgets/ButSam.h"
#include "controls/widgets/EntryField.h"
#include "settings/SettingKeys.h"
#include "transmit/window/RefusedLines.h"
#include "transmit/window/SendActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using namespace SendWindowKit;

namespace {

// Each of these helpers returns port 1's widget for 1 and port 2's for any other number.
EntryField& sendLine(WindowFixture& fx, int port) {
    return port == 1 ? *fx.ui().Text2 : *fx.ui().Text4;
}

ButSam& sendButton(WindowFixture& fx, int port) {
    return port == 1 ? *fx.ui().Command1 : *fx.ui().ButSam6;
}

QCheckBox& lineEndBox(WindowFixture& fx, int port) {
    return port == 1 ? *fx.ui().Check1 : *fx.ui().Check2;
}

QString senderLabel(int port) {
    return port == 1 ? QStringLiteral("Get_COM") : QStringLiteral("Get_COM2");
}

} // namespace

class SendWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sendButtonWrites_data();
    void sendButtonWrites();
    void failingWritesAreEachReported();
    void bytesReachTheDevice_data();
    void bytesReachTheDevice();
    void longestHexLineIsSentWhole();
    void refusedLineIsMarkedAndLoggedOnce_data();
    void refusedLineIsMarkedAndLoggedOnce();
    void lineThatGrowsOnItsWayIsRefusedWhole_data();
    void lineThatGrowsOnItsWayIsRefusedWhole();
    void deviceNotReadingKeepsThePortOpen_data();
    void deviceNotReadingKeepsThePortOpen();
    void pasteReplacesTheLine_data();
    void pasteReplacesTheLine();
    void lineEndBoxIsStored_data();
    void lineEndBoxIsStored();
};

void SendWindowTest::sendButtonWrites_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("lineEnd");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QString>("lineAfter");
    QTest::addColumn<int>("records");

    using W = QList<QByteArray>;
    QTest::newRow("port 1 ascii with line end")
        << 1 << false << true << "abc" << W{"ABC\r\n"} << "ABC" << 0;
    // Port 2 writes the text and its CR separately and leaves the line as typed.
    QTest::newRow("port 2 ascii with line end")
        << 2 << false << true << "abc" << W{"abc", "\r"} << "abc" << 0;
    QTest::newRow("port 1 ascii plain") << 1 << false << false << "abc" << W{"ABC"} << "ABC" << 0;
    // Cyrillic is upper-cased and written in Windows-1251, where А, Б and В are C0, C1 and C2.
    QTest::newRow("port 1 cyrillic upper-cased")
        << 1 << false << false << "абв" << W{"\xC0\xC1\xC2"} << "АБВ" << 0;
    // Its upper case, the Greek capital mu, is not in the code page.
    QTest::newRow("port 1 micro sign stays")
        << 1 << false << false << "5 µs" << W{"5 \xB5S"} << "5 µS" << 0;
    // Port 1 takes lower-case hex and rewrites the line in capitals.
    QTest::newRow("port 1 hex lower case")
        << 1 << true << false << "0a ff" << W{"\x0A", "\xFF"} << "0A FF" << 0;
    // Port 2 refuses each lower-case token with its own record, two here, and writes nothing.
    QTest::newRow("port 2 hex lower case fails per token")
        << 2 << true << false << "0a ff" << W{} << "0a ff" << 2;
    QTest::newRow("port 1 hex three bytes")
        << 1 << true << false << "01 02 03" << W{"\x01", "\x02", "\x03"} << "01 02 03" << 0;
    QTest::newRow("port 2 hex three bytes")
        << 2 << true << false << "01 02 03" << W{"\x01", "\x02", "\x03"} << "01 02 03" << 0;
    // An empty line writes nothing, not even its line end.
    QTest::newRow("port 1 empty line") << 1 << false << true << "" << W{} << "" << 0;
    QTest::newRow("port 2 empty line") << 2 << false << true << "" << W{} << "" << 0;
    // One character outside the code page refuses the whole line with one record, though port 1
    // still shows the line in capitals.
    QTest::newRow("port 1 text outside the code page is refused")
        << 1 << false << true << "a\u65E5" << W{} << "A\u65E5" << 1;
    QTest::newRow("port 2 text outside the code page is refused with its CR")
        << 2 << false << true << "a\u65E5" << W{} << "a\u65E5" << 1;
}

void SendWindowTest::sendButtonWrites() {
    QFETCH(int, port);
    QFETCH(bool, hex);
    QFETCH(bool, lineEnd);
    QFETCH(QString, line);
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QString, lineAfter);
    QFETCH(int, records);

    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseView(fx, port, hex);
    openPort(fx, port);
    int counterResets = 0;
    // Counts requests to reset the packet counters; only a non-empty send on port 2 asks for one.
    QObject::connect(fx.form().areas().sendActions.get(), &SendActions::packetCountersResetAsked,
                     [&counterResets] { ++counterResets; });
    lineEndBox(fx, port).setChecked(lineEnd);
    typeInto(sendLine(fx, port), line);

    QTest::mouseClick(&sendButton(fx, port), Qt::LeftButton);

    QCOMPARE(fx.fake(port).writes, writes);
    QCOMPARE(sendLine(fx, port).Text(), lineAfter);
    QCOMPARE(logRecords(fx, senderLabel(port)), records);
    QCOMPARE(counterResets, port == 2 && !line.isEmpty() ? 1 : 0);
    // The other port must receive nothing.
    QVERIFY(fx.fake(port == 1 ? 2 : 1).writes.isEmpty());
}

void SendWindowTest::failingWritesAreEachReported() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseView(fx, 1, true);
    openPort(fx, 1);
    // Every write on port 1 now fails with this error.
    fx.fake(1).failOutput = Failure{8021, QStringLiteral("Write failed")};
    typeInto(*fx.ui().Text2, QStringLiteral("01 zz 03"));

    QTest::mouseClick(fx.ui().Command1, Qt::LeftButton);

    // Two bytes refused by the port and one token that is no hex.
    QCOMPARE(logRecords(fx, QStringLiteral("Get_COM")), 3);
    QVERIFY(fx.fake(1).writes.isEmpty());
}

void SendWindowTest::bytesReachTheDevice_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("received");

    QTest::newRow("port 1 ascii") << 1 << false << "abc" << QByteArray("ABC\r\n");
    QTest::newRow("port 1 micro sign") << 1 << false << "µa" << QByteArray("\xB5\x41\r\n");
    QTest::newRow("port 2 ascii") << 2 << false << "abc" << QByteArray("abc\r");
    QTest::newRow("port 1 hex") << 1 << true << "0a ff" << QByteArray("\x0A\xFF");
    QTest::newRow("port 2 hex") << 2 << true << "01 02 03" << QByteArray("\x01\x02\x03");
}

void SendWindowTest::bytesReachTheDevice() {
    QFETCH(int, port);
    QFETCH(bool, hex);
    QFETCH(QString, line);
    QFETCH(QByteArray, received);

    WindowFixture fx;
    chooseView(fx, port, hex);
    openPort(fx, port);
    lineEndBox(fx, port).setChecked(true);
    typeInto(sendLine(fx, port), line);

    QTest::mouseClick(&sendButton(fx, port), Qt::LeftButton);

    QCOMPARE(fx.pty(port).readMaster(2000, received.size()), received);
}

void SendWindowTest::longestHexLineIsSentWhole() {
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseView(fx, 2, true);
    openPort(fx, 2);
    // 10922 tokens make 32765 characters, close to what a field holds.
    const int tokens = 10922;
    QStringList parts;
    // i % 256 keeps each token to two hex digits, running 00 to FF and starting again.
    for (int i = 0; i < tokens; ++i)
        parts << QStringLiteral("%1").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper();
    fx.ui().Text4->setText(parts.join(QLatin1Char(' ')));

    QTest::mouseClick(fx.ui().ButSam6, Qt::LeftButton);

    QCOMPARE(fx.fake(2).writes.size(), tokens);
    // The last token is 10921 % 256 = 169, that is 0xA9.
    QCOMPARE(quint8(fx.fake(2).writes.last().at(0)), quint8((tokens - 1) % 256));
    // No record is written, because the whole line fits.
    QCOMPARE(logRecords(fx, QStringLiteral("Get_COM2")), 0);
}

void SendWindowTest::refusedLineIsMarkedAndLoggedOnce_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("macro"); // -1: the send line
    QTest::addColumn<QByteArray>("sent");
    // Port 1 writes "ok" as "OK", while port 2 writes it as typed.
    QTest::newRow("port 1 send line") << 1 << -1 << QByteArray("OK");
    QTest::newRow("port 2 send line") << 2 << -1 << QByteArray("ok");
    QTest::newRow("macro") << 1 << 2 << QByteArray("OK");
}

// A line holding a character the code page lacks is refused whole. The line
// itself shows it until it is changed; sending it again writes no new record.
void SendWindowTest::refusedLineIsMarkedAndLoggedOnce() {
    QFETCH(int, port);
    QFETCH(int, macro);
    QFETCH(QByteArray, sent);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseView(fx, port, false);
    openPort(fx, port);
    EntryField& field = macro < 0 ? sendLine(fx, port) : *fx.ui().l_macros[macro];
    ButSam& button = macro < 0 ? sendButton(fx, port) : *fx.ui().s_macros[macro];
    const RefusedLines& refused = fx.form().areas().sendActions->refusedLines();
    // The base colour before any refusal, used later to check that it comes back.
    const QColor plainBase = field.lineEdit()->palette().color(QPalette::Base);
    const QString label = senderLabel(port);
    lineEndBox(fx, port).setChecked(false);

    field.setText(QStringLiteral("a\u65E5"));
    // Three clicks on the same refused line must leave only one record.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(fx.fake(port).writes.isEmpty());
    QCOMPARE(logRecords(fx, label), 1);
    QVERIFY(refused.isMarked(field));
    QCOMPARE(field.lineEdit()->palette().color(QPalette::Base), RefusedLines::RefusedTint);
    // The tooltip names the refused character between « and ».
    QVERIFY(field.lineEdit()->toolTip().contains(QStringLiteral("«\u65E5»")));

    // Changed, the line is no longer the refused one; refused again, it is a
    // new record.
    field.setText(QStringLiteral("b\u65E5"));
    QVERIFY(!refused.isMarked(field));
    QCOMPARE(field.lineEdit()->palette().color(QPalette::Base), plainBase);
    QVERIFY(field.lineEdit()->toolTip().isEmpty());
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(logRecords(fx, label), 2);
    QVERIFY(field.lineEdit()->toolTip().contains(QStringLiteral("«\u65E5»")));

    field.setText(QStringLiteral("ok"));
    QTest::mouseClick(&button, Qt::LeftButton);
    // Across all the refusals, only the accepted line was ever written.
    QCOMPARE(fx.fake(port).allWritten(), sent);
    QVERIFY(!refused.isMarked(field));
    // A send that goes through adds no record.
    QCOMPARE(logRecords(fx, label), 2);
}

void SendWindowTest::lineThatGrowsOnItsWayIsRefusedWhole_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("line");
    // "я" is 0xFF in Windows-1251; port 1 sends its text in capitals.
    QTest::newRow("port 1 hex") << 1 << true << QStringLiteral("FF FF FF");
    QTest::newRow("port 2 text") << 2 << false << QStringLiteral("яяя");
    QTest::newRow("port 2 hex") << 2 << true << QStringLiteral("FF FF FF");
}

// Three bytes fit the room of four, but a port that doubles 0xFF on its way
// needs six: the line is refused whole with one record, nothing goes out.
void SendWindowTest::lineThatGrowsOnItsWayIsRefusedWhole() {
    QFETCH(int, port);
    QFETCH(bool, hex);
    QFETCH(QString, line);
    WindowFixture fx(WindowFixture::Ports::Fakes);
    chooseView(fx, port, hex);
    openPort(fx, port);
    // What would follow the line does not go out alone either.
    lineEndBox(fx, port).setChecked(true);
    // The fake doubles each 0xFF on its way and has room for 4 bytes: three FF become six, which
    // is more than fits.
    fx.fake(port).doublesFF = true;
    fx.fake(port).room = 4;
    sendLine(fx, port).setText(line);
    QTest::mouseClick(&sendButton(fx, port), Qt::LeftButton);
    QVERIFY(fx.fake(port).writes.isEmpty());
    QCOMPARE(logRecords(fx, senderLabel(port)), 1);
}

void SendWindowTest::deviceNotReadingKeepsThePortOpen_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("port 1") << 1;
    QTest::newRow("port 2") << 2;
}

// A device that does not read for a while is still there: the port stays open
// and the panel says so, sends wait for it, and once too much waits a send is
// refused whole with one record. When the device reads, every byte of the
// lines that were taken arrives, in order.
void SendWindowTest::deviceNotReadingKeepsThePortOpen() {
    QFETCH(int, port);
    WindowFixture fx;
    chooseView(fx, port, true);
    openPort(fx, port);
    QStringList tokens;
    QByteArray lineBytes;
    // A 200-byte line with tokens 00 to C7; lineBytes holds the same bytes to compare with what
    // arrives.
    for (int i = 0; i < 200; ++i) {
        tokens << QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        lineBytes.append(char(i));
    }
    sendLine(fx, port).setText(tokens.join(QLatin1Char(' ')));
    const QString label = senderLabel(port);
    ButSam* connect = port == 1 ? fx.ui().ssxpbut1 : fx.ui().ButSam2;

    int sent = 0;
    // Sends until the first record appears, capped at 20000 clicks; processEvents lets queued
    // writes and log records move on between clicks.
    while (logRecords(fx, label) == 0 && sent < 20000) {
        QTest::mouseClick(&sendButton(fx, port), Qt::LeftButton);
        QCoreApplication::processEvents();
        ++sent;
    }
    // The last send is the refused one, so every send before it was taken.
    const int taken = sent - 1;
    QCOMPARE(logRecords(fx, label), 1);
    QVERIFY(taken > 0);
    // After a pause the port must still be open and the connect button must still read
    // "Отключить".
    QTest::qWait(200);
    QVERIFY((port == 1 ? fx.form().MSComm1() : fx.form().MSComm2()).portOpen());
    QCOMPARE(connect->Caption(), QStringLiteral("Отключить"));
    // Another send while the device still does not read is refused again, with a second record.
    QTest::mouseClick(&sendButton(fx, port), Qt::LeftButton);
    QCOMPARE(logRecords(fx, label), 2);

    // Reading drains the port: every taken line must arrive whole and in order, taken × 200 bytes
    // in all, within 20000 ms.
    const QByteArray arrived = fx.pty(port).readMaster(20000, qsizetype(taken) * 200);
    QCOMPARE(arrived.size(), qsizetype(taken) * 200);
    QVERIFY(arrived == lineBytes.repeated(taken));
    QCOMPARE(connect->Caption(), QStringLiteral("Отключить"));
    // Draining the port neither closes it nor adds a record.
    QCOMPARE(logRecords(fx, label), 2);
}

void SendWindowTest::pasteReplacesTheLine_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("port 1 text") << 1 << "01 02 03";
    QTest::newRow("port 2 text") << 2 << "привет";
    // An empty clipboard empties the line.
    QTest::newRow("port 1 empty clipboard") << 1 << "";
    QTest::newRow("port 2 empty clipboard") << 2 << "";
}

void SendWindowTest::pasteReplacesTheLine() {
    QFETCH(int, port);
    QFETCH(QString, clipboard);

    WindowFixture fx(WindowFixture::Ports::Fakes);
    openPort(fx, port);
    sendLine(fx, port).setText(QStringLiteral("old line"));
    QApplication::clipboard()->setText(clipboard);

    // ButSam7 pastes into port 1's line and ButSam8 into port 2's.
    QTest::mouseClick(port == 1 ? fx.ui().ButSam7 : fx.ui().ButSam8, Qt::LeftButton);

    QCOMPARE(sendLine(fx, port).Text(), clipboard);
    // Pasting sends nothing.
    QVERIFY(fx.fake(port).writes.isEmpty());
}

void SendWindowTest::lineEndBoxIsStored_data() {
    QTest::addColumn<int>("port");
    QTest::newRow("Check1") << 1;
    QTest::newRow("Check2") << 2;
}

void SendWindowTest::lineEndBoxIsStored() {
    QFETCH(int, port);
    // Chr13Val1 holds port 1's box and Chr13Val2 holds port 2's.
    const SettingKey& key = port == 1 ? Keys::Chr13Val1 : Keys::Chr13Val2;
    WindowFixture fx(WindowFixture::Ports::Fakes);
    QCheckBox& box = lineEndBox(fx, port);
    box.setVisible(true);
    const bool before = box.isChecked();

    // Each click stores the new state at once: "1" when ticked, "0" when not.
    box.click();
    QCOMPARE(fx.form().settings().read(key), before ? QStringLiteral("0") : QStringLiteral("1"));
    box.click();
    QCOMPARE(fx.form().settings().read(key), before ? QStringLiteral("1") : QStringLiteral("0"));
}

QTEST_MAIN(SendWindowTest)
#include "tst_send_window.moc"
