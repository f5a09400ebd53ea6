/*
 * Checks the packet options of a serial port: characterSilenceMs turns a settings string such as
 * "9600,N,8,1" into a silence in whole milliseconds, or nothing when the string does not parse.
 * PortPacketOptions reads and writes its values in a per-port section of config.ini through
 * SettingsFile. The tests confirm that defaults leave the file untouched, that each port keeps to
 * its own section and that damaged values read back as the defaults.
 */
#include "serial/CharacterTime.h"
#include "serial/PortPacketOptions.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

class TestPacketOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each expected value is 3.5 character times rounded up to a whole millisecond, a character
    // being one start bit plus data, parity and stop bits; 1200 8N1 is 3.5 x 10 / 1200 s = 29.17
    // ms, so 30.
    void characterSilence_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("ms");
        // 3.5 x 10 bits at 9600 baud is 3.65 ms.
        QTest::newRow("9600 8N1") << "9600,N,8,1" << 4;
        QTest::newRow("1200 8N1") << "1200,N,8,1" << 30;
        // 3.5 x 11 bits at 1200 baud is 32.08 ms.
        QTest::newRow("1200 8E1") << "1200,E,8,1" << 33;
        // A second stop bit adds one bit just as parity does: 11 bits, 32.08 ms, so 33.
        QTest::newRow("1200 8N2") << "1200,N,8,2" << 33;
        // 3.5 x 7.5 bits at 2400 baud is 10.94 ms.
        QTest::newRow("2400 5N1.5") << "2400,N,5,1.5" << 11;
        // 3.5 x 10 bits at 19200 is 1.82 ms; the fixed floor starts above it.
        QTest::newRow("19200 8N1") << "19200,N,8,1" << 2;
        // At 38400 the computed 0.91 ms is below the fixed 1.75 ms, which rounds up to 2.
        QTest::newRow("38400 8N1, fixed 1.75 ms") << "38400,N,8,1" << 2;
        QTest::newRow("115200 8N1, fixed 1.75 ms") << "115200,N,8,1" << 2;
        // Seven data bits, odd parity and two stop bits make 11 bits with the start bit: 3.5 x 11
        // / 14400 s = 2.67 ms, so 3.
        QTest::newRow("14400 7O2") << "14400,O,7,2" << 3;
    }
    void characterSilence() {
        QFETCH(QString, settings);
        QFETCH(int, ms);
        // The comparison is against an engaged optional, so a string that fails to parse fails
        // here rather than passing as zero.
        QCOMPARE(characterSilenceMs(settings), std::optional<int>(ms));
    }

    // Each row breaks one field: too few fields, an unknown parity letter, a zero speed or a data
    // width of nine.
    void noSilenceFromWhatIsNoSettingsString_data() {
        QTest::addColumn<QString>("settings");
        QTest::newRow("empty") << "";
        QTest::newRow("three fields") << "9600,N,8";
        QTest::newRow("parity X") << "9600,X,8,1";
        QTest::newRow("speed 0") << "0,N,8,1";
        QTest::newRow("nine data bits") << "9600,N,9,1";
    }
    void noSilenceFromWhatIsNoSettingsString() {
        QFETCH(QString, settings);
        QVERIFY(!characterSilenceMs(settings));
    }

    // Options left at their defaults write nothing, so a file that never had
    // them starts an older build exactly as before.
    void defaultsAddNothingToTheFile() {
        TempProgramFolder folder;
        const SettingsFile settings(folder.file("config.ini"));
        settings.write(Keys::BaudRate, "9600");
        // The file is captured after one unrelated key, so the comparison shows that writing the
        // defaults adds no section and no key for either port.
        const QByteArray before = folder.read("config.ini");
        for (const int port : {1, 2}) {
            QCOMPARE(PortPacketOptions::read(settings, port), PortPacketOptions{});
            PortPacketOptions{}.write(settings, port);
        }
        QCOMPARE(folder.read("config.ini"), before);
    }

    void optionsRoundTrip_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("section");
        QTest::newRow("port 1") << 1 << "PortOptions";
        QTest::newRow("port 2") << 2 << "PortOptions2";
    }
    void optionsRoundTrip() {
        QFETCH(int, port);
        QFETCH(QString, section);
        TempProgramFolder folder;
        const SettingsFile settings(folder.file("config.ini"));
        // Every field is set away from its default, so a field dropped by write or read shows up
        // as a mismatch.
        PortPacketOptions o;
        o.packetEnd = PortPacketOptions::PacketEnd::AfterSilence;
        o.characterSilence = true;
        o.checkOn = true;
        o.check = {CheckAlgorithm::Crc32IsoHdlc, CheckByteOrder::HighFirst, 2};
        o.checkAsciiLines = true;
        o.toolsSeeGoodPacketsOnly = true;
        o.write(settings, port);
        QCOMPARE(PortPacketOptions::read(settings, port), o);
        // 3 - port is the other port, which must still read as defaults, so a write never leaks
        // into the other section.
        QCOMPARE(PortPacketOptions::read(settings, 3 - port), PortPacketOptions{});
        const QByteArray file = folder.read("config.ini");
        // Written into an empty file, the port's section header is the first line and ends in
        // CRLF.
        QVERIFY(file.startsWith(QByteArray("[" + section.toLatin1() + "]\r\n")));
        // The CRC-32/ISO-HDLC choice is stored as 6, and the in-memory start position 2 is stored
        // as 3.
        QVERIFY(file.contains("CheckType=6\r\n"));
        QVERIFY(file.contains("CheckFrom=3\r\n"));
    }

    // Every stored value is out of range or not a number, and each falls back on its own default,
    // so the whole read equals PortPacketOptions{}.
    void damagedValuesFallBackToDefaults() {
        TempProgramFolder folder;
        folder.write("config.ini",
                     "[PortOptions2]\r\nPacketEnd=7\r\nCheckOn=yes\r\nCheckType=99\r\n"
                     "CheckOrder=-1\r\nCheckFrom=0\r\n");
        const SettingsFile settings(folder.file("config.ini"));
        QCOMPARE(PortPacketOptions::read(settings, 2), PortPacketOptions{});
    }
};

QTEST_APPLESS_MAIN(TestPacketOptions)
#include "tst_packetoptions.moc"
