#pragma once

#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "serial/SerialPort.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>

// Steps the window tests here share: the user's way to a state of the window.
namespace WindowSteps {

// The lists are filled by the start-up restore; a window started without it
// gets the same entries here.
inline void ensureEntries(Com_bo* list, const QStringList& entries) {
    if (list->ListCount() == 0)
        for (const QString& e : entries)
            list->AddItem(e);
}

inline QStringList packetTimes() {
    QStringList times;
    for (int ms = 30; ms <= 200; ms += 10)
        times << QString::number(ms);
    return times;
}

inline QStringList fontSizes() {
    return {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
            QStringLiteral("16")};
}

inline void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

// Selects the option; when it is selected already the other one goes first,
// so that its handler runs now.
inline void choose(QRadioButton* option, QRadioButton* other) {
    if (option->isChecked())
        click(other);
    click(option);
    QVERIFY(option->isChecked());
}

// "2 терминал" ticked, so that the port-2 controls can be reached.
inline void showPort2(WindowFixture& fx) {
    if (!fx.ui().Both_term->isChecked())
        click(fx.ui().Both_term);
    QTRY_VERIFY(fx.ui().Picture8->isVisible());
}

inline void choosePacketTime(Com_bo* list, int ms) {
    ensureEntries(list, packetTimes());
    QVERIFY(list->setText(QString::number(ms)));
}

inline void connectPort(WindowFixture& fx, int port, int comNumber) {
    auto& c = fx.ui();
    const QStringList names{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};
    ensureEntries(c.Combo1, names);
    ensureEntries(c.Com_bo2, names);
    fx.connectPort(port, comNumber);
    SerialPort& p = port == 1 ? fx.form().MSComm1() : fx.form().MSComm2();
    QTRY_VERIFY(p.portOpen());
}

} // namespace WindowSteps
