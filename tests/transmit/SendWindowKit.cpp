/*
 * Helpers the send-window tests share to put the main window into a known state before they act:
 * opening a port with the fixture, picking the HEX or ASCII option, giving empty lists their
 * entries, typing into entry fields and counting error-log records. A failed check inside a helper
 * returns from that helper and marks the running test failed.
 */
#include "SendWindowKit.h"

#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryBase.h"
#include "serial/SerialPort.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace SendWindowKit {

void openPort(WindowFixture& fx, int port) {
    MainControls& c = fx.ui();
    SerialPort& serial = port == 1 ? fx.form().MSComm1() : fx.form().MSComm2();
    // An empty list gets COM1 to COM3, so there is an entry COMn for port n. A list that already
    // holds entries is left as it is.
    if (Com_bo& list = port == 1 ? *c.Combo1 : *c.Com_bo2; list.ListCount() == 0) {
        for (int n = 1; n <= 3; ++n)
            list.AddItem(QStringLiteral("COM%1").arg(n));
    }
    fx.connectPort(port, port);
    QVERIFY(serial.portOpen());
}

void chooseView(WindowFixture& fx, int port, bool hex) {
    MainControls& c = fx.ui();
    // Index 0 of params or params2 is the HEX option and index 1 is the ASCII option, as the
    // choice here shows.
    QRadioButton* option = port == 1 ? c.params[hex ? 0 : 1] : c.params2[hex ? 0 : 1];
    option->click();
    QVERIFY(option->isChecked());
}

namespace {

void fillSteps(Com_bo& list, int first, int last, int step) {
    // A list that already has entries is kept, so a second call adds no duplicates. The loop
    // includes last: (100, 1000, 100) gives the ten entries "100" to "1000".
    if (list.ListCount() > 0)
        return;
    for (int value = first; value <= last; value += step)
        list.AddItem(QString::number(value));
}

} // namespace

void fillIntervals(Com_bo& list) {
    fillSteps(list, 100, 1000, 100);
}

void fillPositions(Com_bo& list) {
    fillSteps(list, 1, 40, 1);
}

void typeInto(EntryBase& field, const QString& text) {
    // Cleared first so the key clicks do not add to text left by an earlier call.
    field.setText(QString());
    bool printable = true;
    // Only characters from 0x20 to 0x7E are typed. A single other character, such as a non-ASCII
    // one or a control code, sends the whole text through setText. Empty text counts as printable
    // and types nothing.
    for (QChar ch : text)
        printable = printable && ch.unicode() >= 0x20 && ch.unicode() < 0x7F;
    if (printable)
        QTest::keyClicks(field.lineEdit(), text);
    else
        field.setText(text);
    QCOMPARE(field.Text(), text);
}

int logRecords(const WindowFixture& fx, const QString& label) {
    // A record matches only if it holds the quoted label followed by this fixed message, so
    // records from other labels or with other messages are not counted.
    const QString place =
        QLatin1Char('"') + label + QStringLiteral("\",\"Ошибка отправки данных\"");
    int count = 0;
    for (const QString& line : fx.errorLogLines())
        count += line.contains(place) ? 1 : 0;
    return count;
}

} // namespace SendWindowKit
