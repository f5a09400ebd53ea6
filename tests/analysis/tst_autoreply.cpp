/*
 * Checks the automatic reply. replyTriggerMatches decides whether a received packet's text starts
 * the reply. Get_COM3 sends a hex reply through a fake port one byte per write, optionally
 * followed by a check, and logs failures. Each send test makes a fresh temporary folder and error
 * log, so the log file read back holds only that row's records, one CRLF-ended line per failure.
 */
#include "analysis/AutoReply.h"
#include "codecs/CodePage.h"
#include "errorlog/ErrorLog.h"
#include "serial/PortPacketOptions.h"
#include "support/FakeSerialPort.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

class TestAutoReply : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void triggerIsAPrefixOfTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("matches");
        // Matching compares characters of the text from its start and is case-sensitive: "0"
        // matches "0A 11" though it ends inside a byte, and an empty trigger or empty text never
        // matches.
        QTest::newRow("begins with the trigger") << "01 03 02 00 0A"
                                                 << "01 03" << true;
        QTest::newRow("trigger later in the packet") << "02 01 03"
                                                     << "01 03" << false;
        QTest::newRow("trigger ends inside a byte") << "0A 11"
                                                    << "0" << true;
        QTest::newRow("lower-case trigger") << "0A 11"
                                            << "0a" << false;
        QTest::newRow("packet shorter than trigger") << "01"
                                                     << "01 03" << false;
        QTest::newRow("empty packet (ASCII view)") << ""
                                                   << "0" << false;
        QTest::newRow("empty trigger") << "01 03"
                                       << "" << false;
    }
    void triggerIsAPrefixOfTheText() {
        QFETCH(QString, text);
        QFETCH(QString, trigger);
        QFETCH(bool, matches);
        QCOMPARE(replyTriggerMatches(text, trigger), matches);
    }

    void replySentBytePerByte_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("hexOption");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("records");
        QTest::addColumn<qint64>("room"); // 0: no bound
        QTest::newRow("five bytes") << "01 83 02 C0 F1" << true << true
                                    << QByteArray::fromHex("018302C0F1") << 0 << qint64(0);
        // A device that has not taken enough yet: the reply is refused whole.
        QTest::newRow("no room for the whole reply")
            << "01 83 02 C0 F1" << true << true << QByteArray() << 1 << qint64(4);
        // A room of 5 takes all five bytes; the bound refuses only replies longer than the room.
        QTest::newRow("room for exactly the reply")
            << "01 83 02 C0 F1" << true << true << QByteArray::fromHex("018302C0F1") << 0
            << qint64(5);
        QTest::newRow("separator never examined")
            << "01-03" << true << true << QByteArray::fromHex("0103") << 0 << qint64(0);
        QTest::newRow("no separators cut wrongly")
            << "0103" << true << true << QByteArray::fromHex("0103") << 0 << qint64(0);
        // Each failing piece is logged once and left out while good pieces still go: "01 zz 03"
        // sends 01 03 with one record, and "1 2 3" sends nothing with two.
        QTest::newRow("single digits: two failures")
            << "1 2 3" << true << true << QByteArray() << 2 << qint64(0);
        QTest::newRow("bad piece, the rest still sent")
            << "01 zz 03" << true << true << QByteArray::fromHex("0103") << 1 << qint64(0);
        // With the port closed each byte's write fails on its own, so three bytes give three
        // records.
        QTest::newRow("closed port: one record per byte")
            << "01 02 03" << false << true << QByteArray() << 3 << qint64(0);
        // The ASCII option skips sending altogether: outcome.attempted is false and nothing is
        // logged.
        QTest::newRow("ASCII option sends nothing")
            << "01 02 03" << true << false << QByteArray() << 0 << qint64(0);
        // 11000 pieces of "01 " make a 33000-character reply; it is refused before any write, with
        // a single record.
        QTest::newRow("too long to measure")
            << QString("01 ").repeated(11000) << true << true << QByteArray() << 1 << qint64(0);
    }
    void replySentBytePerByte() {
        QFETCH(QString, reply);
        QFETCH(bool, open);
        QFETCH(bool, hexOption);
        QFETCH(QByteArray, sent);
        QFETCH(int, records);
        QFETCH(qint64, room);

        TempProgramFolder folder;
        ErrorLog log(folder.file("ErrorLog.txt"));
        FakeSerialPort port;
        // Only a positive room bounds the fake port; 0 leaves it unbounded.
        if (room > 0)
            port.room = room;
        if (open)
            QVERIFY(!port.setPortOpen(true));

        const ReplyOutcome outcome = Get_COM3(port, log, reply, hexOption);

        QCOMPARE(port.allWritten(), sent);
        // Every write carries exactly one byte, whatever the reply.
        for (const QByteArray& write : std::as_const(port.writes))
            QCOMPARE(write.size(), 1);
        QCOMPARE(outcome.attempted, hexOption);
        QCOMPARE(outcome.bytesWritten, sent.size());
        QCOMPARE(outcome.failures, records);

        // The log is read back through CodePage::toText and split on CRLF, and every record must
        // name "Get_COM2" with the same send-error message.
        const QStringList lines = CodePage::toText(folder.read("ErrorLog.txt"))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), records);
        for (const QString& line : lines)
            QVERIFY2(line.contains(QStringLiteral(",\"Get_COM2\",\"Ошибка отправки данных\",")),
                     qPrintable(line));
    }

    // Port 2's check follows the reply's bytes, one write per byte, counted
    // with them; it covers the bytes that go out, a bad piece left out; a
    // reply with no byte gets no check; the whole is refused as one line.
    void replyCarriesTheCheck_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("room"); // 0: no bound
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("records");
        // The two bytes after 01 83 02 are the added check; they go out one byte per write like
        // the reply and count in bytesWritten.
        QTest::newRow("Modbus exception")
            << "01 83 02" << qint64(0) << QByteArray::fromHex("018302C0F1") << 0;
        QTest::newRow("bad piece left out of the check")
            << "01 zz 83 02" << qint64(0) << QByteArray::fromHex("018302C0F1") << 1;
        QTest::newRow("no byte, no check") << "zz" << qint64(0) << QByteArray() << 1;
        // Three bytes plus two of check need 5, more than the room of 4, so nothing at all goes
        // out.
        QTest::newRow("room for the bytes but not the check")
            << "01 83 02" << qint64(4) << QByteArray() << 1;
    }
    void replyCarriesTheCheck() {
        QFETCH(QString, reply);
        QFETCH(qint64, room);
        QFETCH(QByteArray, sent);
        QFETCH(int, records);
        TempProgramFolder folder;
        ErrorLog log(folder.file("ErrorLog.txt"));
        FakeSerialPort port;
        if (room > 0)
            port.room = room;
        QVERIFY(!port.setPortOpen(true));
        PortPacketOptions options;
        // Only checkOn is set; every other option keeps its default for AddedCheck::of.
        options.checkOn = true;

        const ReplyOutcome outcome = Get_COM3(port, log, reply, true, AddedCheck::of(options));

        QCOMPARE(port.allWritten(), sent);
        for (const QByteArray& write : std::as_const(port.writes))
            QCOMPARE(write.size(), 1);
        QCOMPARE(outcome.bytesWritten, sent.size());
        QCOMPARE(outcome.failures, records);
    }
};

// QTEST_GUILESS_MAIN gives a core application without widgets, which these checks do not use.
QTEST_GUILESS_MAIN(TestAutoReply)
#include "tst_autoreply.moc"
