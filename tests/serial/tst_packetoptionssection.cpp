/*
 * Checks the widget that edits a port's packet options: load puts a PortPacketOptions into its
 * controls and options reads them back. Controls that only matter under another choice are enabled
 * and disabled by that choice while keeping their values.
 */
#include "serial/widgets/PacketOptionsSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

// Registers PortPacketOptions with the meta-type system so it can be a data column and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(PortPacketOptions)

class TestPacketOptionsSection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What the section is given is what it gives back, through its controls.
    void showsAndReturnsTheOptions_data() {
        QTest::addColumn<PortPacketOptions>("options");
        QTest::newRow("defaults") << PortPacketOptions{};
        PortPacketOptions silence;
        silence.packetEnd = PortPacketOptions::PacketEnd::AfterSilence;
        silence.characterSilence = true;
        QTest::newRow("3.5 characters") << silence;
        PortPacketOptions everything = silence;
        everything.checkOn = true;
        // Lrc and a start of 255 take both the algorithm and the start position far from their
        // defaults.
        everything.check = {CheckAlgorithm::Lrc, CheckByteOrder::HighFirst, 255};
        everything.checkAsciiLines = true;
        everything.toolsSeeGoodPacketsOnly = true;
        QTest::newRow("every choice away from its default") << everything;
    }
    void showsAndReturnsTheOptions() {
        QFETCH(PortPacketOptions, options);
        PacketOptionsSection section;
        section.load(options);
        QCOMPARE(section.options(), options);
        // The shown combo text must begin with the algorithm's name, so the selected entry follows
        // the options and not only the value that options returns.
        QVERIFY(section.checkType()->currentText().startsWith(
            QString::fromLatin1(checkAlgorithmInfo(options.check.algorithm).name)));
    }

    // Every algorithm is offered with its check value over "123456789".
    void algorithmsShowTheirCheckValues() {
        PacketOptionsSection section;
        // Combo indexes match what the packet options store: entry 6 is CRC-32/ISO-HDLC, which
        // tst_packetoptions finds written as CheckType=6.
        QCOMPARE(section.checkType()->count(), kCheckAlgorithmCount);
        QCOMPARE(section.checkType()->itemText(0),
                 QStringLiteral("CRC-16/MODBUS (123456789 → 4B37)"));
        QCOMPARE(section.checkType()->itemText(6),
                 QStringLiteral("CRC-32/ISO-HDLC (123456789 → CBF43926)"));
        QCOMPARE(section.checkType()->itemText(7), QStringLiteral("XOR-8 (123456789 → 31)"));
    }

    // A choice that means nothing under the one above it is greyed, and keeps
    // its value.
    void dependentChoicesFollowTheirSwitch() {
        PacketOptionsSection section;
        // With the defaults, packet end is at index 0 and checking is off, so the silence box and
        // the check type both start greyed.
        QVERIFY(!section.characterSilence()->isEnabled());
        QVERIFY(!section.checkType()->isEnabled());
        section.packetEnd()->setCurrentIndex(1);
        QVERIFY(section.characterSilence()->isEnabled());
        section.checkOn()->click();
        for (QWidget* w : std::initializer_list<QWidget*>{section.checkType(), section.checkOrder(),
                                                          section.checkFrom(), section.checkAscii(),
                                                          section.goodPacketsOnly()})
            QVERIFY(w->isEnabled());
        // Index 3 is Crc16Kermit; turning checking off afterwards greys the combo, yet options
        // still reports the algorithm chosen.
        section.checkType()->setCurrentIndex(3);
        section.checkOn()->click();
        QVERIFY(!section.checkType()->isEnabled());
        QCOMPARE(section.options().check.algorithm, CheckAlgorithm::Crc16Kermit);
    }
};

QTEST_MAIN(TestPacketOptionsSection)
#include "tst_packetoptionssection.moc"
