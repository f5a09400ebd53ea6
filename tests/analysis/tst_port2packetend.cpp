/*
 * Exercises Port2PacketEnd::run on one packet at a time against RecordingHost, a fake window whose
 * fields stand in for the controls and whose overrides append a tag to trail for every call the
 * packet end makes. Each test sets the host's fields, fills the packet with receiveHex where it
 * needs bytes, builds Port2PacketEnd on that host, runs it with host.received(), and then checks
 * the order of first appearance in trail, the captions, the graph fields and draws, and what the
 * fake port was written. The host must exist before the packet end that holds it, and receiveHex
 * must come before received(), since received() reads the packet text that receiveHex leaves.
 */
#include "analysis/Port2PacketEnd.h"
#include "codecs/HexCodec.h"
#include "errorlog/ErrorLog.h"
#include "support/FakeSerialPort.h"
#include "support/TempProgramFolder.h"

#include <QtTest>

#include <array>

namespace {

// Plays the window: holds the controls' state and records what the packet end
// does with it, in order.
class RecordingHost : public Port2PacketEndHost {
public:
    // The fake port starts open so that a reply has somewhere to be written; the check expects
    // setPortOpen(true) to return a false value when it succeeds.
    explicit RecordingHost(const QString& logPath) : log(logPath) {
        QVERIFY(!port.setPortOpen(true));
    }

    // A packet as the receive path leaves it in the HEX view.
    void receiveHex(const QByteArray& bytes) {
        // Cleared first so a second call does not append to the previous packet.
        packet = QString();
        for (const char b : bytes)
            packet += QString::asprintf("%02X ", static_cast<unsigned char>(b));
        // The text form drops the trailing space: bytes 01 FF give packet "01 FF " and text "01
        // FF". An empty packet is chopped by 0, because chopping one character from an empty
        // string is not allowed.
        text = packet.chopped(packet.isEmpty() ? 0 : 1);
    }

    Port2ToolSettings toolSettings() const override {
        Port2ToolSettings tools;
        tools.asciiView2 = ascii;
        // The HEX option is always the opposite of the ASCII flag, so the host can never report
        // both views or neither.
        tools.hexOptionSelected2 = !ascii;
        tools.graphPositions = graphPositions;
        tools.miniGraphsOn = graphsOn;
        tools.graphsOn = graphSwitches;
        tools.virtualBoardsOn = boardsOn;
        tools.byteMatchOn = matchOn;
        tools.byteMatchPattern = pattern;
        tools.replyOn = replyEnabled;
        tools.replyTrigger = trigger;
        tools.replyBytes = reply;
        tools.toolsSeeGoodPacketsOnly = goodOnly;
        return tools;
    }
    // The packet the receiver hands over.
    ReceivedPacket received() const {
        // The bytes are decoded back from text; before any receiveHex both strings are empty, so
        // the packet has no bytes. An unset verdict stands for a packet that was never checked.
        return {packet, QByteArray::fromHex(text.toLatin1()), verdict};
    }
    void showPacketCounts(const QString& caption) override {
        counts = caption;
        trail << "counts";
    }
    // std::array::at is range-checked, so the graph index must be 0, 1 or 2.
    QString graphValueText(int graph) const override { return graphValues.at(graph); }
    void setGraphValueText(int graph, const QString& t) override {
        graphValues.at(graph) = t;
        trail << "graph value";
    }
    void drawGraphValue(int graph, qint16 value) override {
        drawn << qMakePair(graph, int(value));
        trail << "draw";
    }
    void refreshVirtualBoards(const QString& p) override {
        boardPacket = p;
        trail << "boards";
    }
    void appendPacketListItem(const QByteArray& item) override {
        // The list keeps the item's packet text, which is the spaced form without the trailing
        // space.
        listItems << packetText(item);
        trail << "list";
    }
    void markLastPacketItemBad() override { trail << "bad mark"; }
    void showBadPackets(const QString& caption) override {
        badCounts = caption;
        trail << "bad counts";
    }
    void byteMatched() override { trail << "sound"; }
    void replied(const ReplyOutcome& outcome) override {
        ++replies;
        lastReply = outcome;
        trail << "replied";
    }
    SerialPort& port2() override { return port; }
    const ErrorLog& errorLog() const override { return log; }
    void setRxIdle() override { trail << "rx idle"; }
    void stopPacketTimer() override { trail << "timer off"; }
    void endTerminalLine() override { trail << "line end"; }

    ErrorLog log;
    FakeSerialPort port;
    QString packet;
    QString text;
    bool ascii = false;
    QString counts;
    // A position of "1" for every graph, so each graph reads the packet's first byte unless a test
    // changes it.
    std::array<QString, 3> graphPositions{"1", "1", "1"};
    std::array<QString, 3> graphValues;
    bool graphsOn = false;
    // Each graph's own switch, apart from the master graphsOn switch; all three start on.
    std::array<bool, 3> graphSwitches{true, true, true};
    QList<QPair<int, int>> drawn;
    bool boardsOn = false;
    QString boardPacket;
    QStringList listItems;
    bool matchOn = false;
    QString pattern;
    bool replyEnabled = false;
    QString trigger;
    QString reply;
    int replies = 0;
    ReplyOutcome lastReply;
    // One tag per host call in call order; repeated calls (one "sound" per match) appear
    // repeatedly.
    QStringList trail;
    // Left empty for an unchecked packet; set to Good or Bad by the tests that check the verdict
    // path.
    std::optional<FrameVerdict> verdict;
    bool goodOnly = false;
    QString badCounts;
};

} // namespace

class TestPort2PacketEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A checked packet is counted and listed whatever its check; a bad one is
    // marked and counted apart, and kept from the tools when they see good
    // packets only.
    void checkedPacketReachesTheToolsItMay_data() {
        QTest::addColumn<int>("verdict"); // -1 unchecked, 0 good, 1 bad
        QTest::addColumn<bool>("goodOnly");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("badCounts");
        // The tool tags in the order the packet end calls them; end holds the three closing calls
        // that every row ends with.
        const QStringList tools{"graph value", "boards", "draw", "list", "sound", "replied"};
        const QStringList end{"rx idle", "timer off", "line end"};
        // An unchecked packet never shows the bad-packet caption, so "bad counts" is missing and
        // badCounts stays empty.
        QTest::newRow("unchecked") << -1 << true << QStringList{"counts"} + tools + end << "";
        QTest::newRow("good, tools see good only")
            << 0 << true << QStringList{"counts", "bad counts"} + tools + end << "Ошибок CRC: 0";
        // A bad packet that the tools still see gets "bad mark" right after its "list" entry, with
        // every tool in between.
        QTest::newRow("bad, tools see every packet")
            << 1 << false
            << QStringList{"counts", "bad counts", "graph value", "boards", "draw",
                           "list",   "bad mark",   "sound",       "replied"} +
                   end
            << "Ошибок CRC: 1";
        // Held back from the tools, a bad packet still reaches the list, its red mark and the
        // closing calls.
        QTest::newRow("bad, tools see good only")
            << 1 << true << QStringList{"counts", "bad counts", "list", "bad mark"} + end
            << "Ошибок CRC: 1";
    }
    void checkedPacketReachesTheToolsItMay() {
        QFETCH(int, verdict);
        QFETCH(bool, goodOnly);
        QFETCH(QStringList, order);
        QFETCH(QString, badCounts);
        TempProgramFolder folder;
        RecordingHost host(folder.file("ErrorLog.txt"));
        host.boardsOn = true;
        host.graphsOn = true;
        host.matchOn = true;
        host.pattern = "01";
        host.replyEnabled = true;
        host.trigger = "01 03";
        host.reply = "01 83 02 C0 F1";
        host.goodOnly = goodOnly;
        // A verdict of -1 leaves host.verdict empty, which is the unchecked case.
        if (verdict >= 0)
            host.verdict = verdict == 0 ? FrameVerdict::Good : FrameVerdict::Bad;
        // The pattern "01" and the trigger "01 03" both occur in this packet's text "01 03 00 00
        // 00 0B C5 CD", so every tool would fire if it were allowed to.
        host.receiveHex(QByteArray::fromHex("01030000000BC5CD"));
        Port2PacketEnd packetEnd(host);

        packetEnd.run(host.received());

        // removeDuplicates keeps first occurrences, so the comparison checks the order in which
        // calls first appear, and repeated "sound" tags collapse into one.
        QStringList seen = host.trail;
        seen.removeDuplicates();
        QCOMPARE(seen, order);
        // One packet of eight bytes gives the caption "1/8".
        QCOMPARE(host.counts, QString("1/8"));
        QCOMPARE(host.badCounts, badCounts);
        // The bad count rises only for a packet whose verdict is Bad, and reset() brings it back
        // to 0.
        QCOMPARE(packetEnd.counters().badPacketCount(), verdict == 1 ? 1 : 0);
        packetEnd.counters().reset();
        QCOMPARE(packetEnd.counters().badPacketCount(), 0);
    }

    void hexPacketRunsEveryToolInOrder() {
        TempProgramFolder folder;
        RecordingHost host(folder.file("ErrorLog.txt"));
        host.boardsOn = true;
        host.graphsOn = true;
        host.matchOn = true;
        host.pattern = "0";
        host.replyEnabled = true;
        host.trigger = "01 03";
        host.reply = "01 83 02 C0 F1";
        // Five bytes, so the count caption reads "1/5"; the packet text starts with the trigger
        // "01 03".
        host.receiveHex(QByteArray::fromHex("010302000A"));
        Port2PacketEnd packetEnd(host);

        packetEnd.run(host.received());

        QCOMPARE(host.counts, QString("1/5"));
        // The boards receive the packet form with its trailing space, while the list item holds
        // the text form without it.
        QCOMPARE(host.boardPacket, QString("01 03 02 00 0A "));
        QCOMPARE(host.listItems, QStringList{"01 03 02 00 0A"});
        // The reply text is written as bytes; the port therefore receives exactly the five bytes
        // 01 83 02 C0 F1.
        QCOMPARE(host.port.allWritten(), QByteArray::fromHex("018302C0F1"));
        QCOMPARE(host.replies, 1);
        // "0" occurs at the start of each of the five bytes and inside 0A.
        QCOMPARE(host.trail.count("sound"), 6);
        const QStringList order{"counts", "graph value", "boards",  "draw",      "list",
                                "sound",  "replied",     "rx idle", "timer off", "line end"};
        QStringList seen = host.trail;
        seen.removeDuplicates();
        QCOMPARE(seen, order);
    }

    void asciiPacketCountsOnlyThePacket() {
        TempProgramFolder folder;
        RecordingHost host(folder.file("ErrorLog.txt"));
        host.ascii = true;
        host.matchOn = true;
        host.pattern = "0";
        host.replyEnabled = true;
        host.trigger = "0";
        host.reply = "01";
        host.graphValues = {"AA", "BB", "CC"};
        host.graphsOn = true;
        Port2PacketEnd packetEnd(host);

        // Without receiveHex both runs hand over an empty packet, so the second number of the
        // caption stays 0.
        packetEnd.run(host.received());
        packetEnd.run(host.received());

        QCOMPARE(host.counts, QString("2/0"));
        // Two runs leave four empty list items, which is two items per run in the ASCII view.
        QCOMPARE(host.listItems, (QStringList{"", "", "", ""}));
        QVERIFY(host.port.writes.isEmpty());
        QCOMPARE(host.replies, 0);
        QCOMPARE(host.trail.count("sound"), 0);
        // In the ASCII view no run ends the terminal line, and the pattern and trigger "0" find
        // nothing in an empty packet.
        QCOMPARE(host.trail.count("line end"), 0);
        QCOMPARE(host.graphValues, (std::array<QString, 3>{"AA", "BB", "CC"}));
        // The fields keep their earlier bytes, but a packet without packet text
        // draws nothing: its values never arrived.
        QVERIFY(host.drawn.isEmpty());
        QCOMPARE(host.trail.count("draw"), 0);
    }

    void graphValueFieldsFollowPositions_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("graphsOn");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<int>>("drawn");
        QTest::addColumn<QByteArray>("packet");
        // A three-byte packet, so a position of 3 is the last byte, 4 is one past the end and 5 is
        // two past it.
        const QByteArray bytes = QByteArray::fromHex("01FF02");
        QTest::newRow("byte 2") << "2" << true << "FF" << QList<int>{255} << bytes;
        // One past the end empties the field and plots 0; two past leaves the field at "10" and
        // plots 16, which is that text read as hex.
        QTest::newRow("n + 1 empty, plots 0") << "4" << true << "" << QList<int>{0} << bytes;
        QTest::newRow("n + 2 keeps the old byte") << "5" << true << "10" << QList<int>{16} << bytes;
        QTest::newRow("graphs off still fill") << "1" << false << "01" << QList<int>{} << bytes;
        QTest::newRow("empty packet draws nothing")
            << "1" << true << "10" << QList<int>{} << QByteArray();
    }
    void graphValueFieldsFollowPositions() {
        QFETCH(QString, position);
        QFETCH(bool, graphsOn);
        QFETCH(QString, field);
        QFETCH(QList<int>, drawn);
        QFETCH(QByteArray, packet);
        TempProgramFolder folder;
        RecordingHost host(folder.file("ErrorLog.txt"));
        host.graphsOn = graphsOn;
        // Only graph 0 is switched on, so every draw the run makes must be for graph 0.
        host.graphSwitches = {true, false, false};
        host.graphPositions = {position, "1", "1"};
        // Field 0 starts as "10" so that rows which leave it untouched can be told apart from rows
        // that refill it.
        host.graphValues = {"10", "", ""};
        host.receiveHex(packet);
        Port2PacketEnd packetEnd(host);

        packetEnd.run(host.received());

        QCOMPARE(host.graphValues.at(0), field);
        QList<int> values;
        for (const auto& [graph, value] : std::as_const(host.drawn)) {
            QCOMPARE(graph, 0);
            values << value;
        }
        QCOMPARE(values, drawn);
    }

    void replyNeedsSwitchTriggerAndBytes_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("replies");
        QTest::newRow("all set") << true << "01"
                                 << "AA" << 1;
        QTest::newRow("switched off") << false << "01"
                                      << "AA" << 0;
        QTest::newRow("empty reply") << true << "01"
                                     << "" << 0;
        QTest::newRow("other packet") << true << "02"
                                      << "AA" << 0;
        QTest::newRow("lower case trigger") << true << "0a"
                                            << "AA" << 0;
    }
    void replyNeedsSwitchTriggerAndBytes() {
        QFETCH(bool, on);
        QFETCH(QString, trigger);
        QFETCH(QString, reply);
        QFETCH(int, replies);
        TempProgramFolder folder;
        RecordingHost host(folder.file("ErrorLog.txt"));
        host.replyEnabled = on;
        host.trigger = trigger;
        host.reply = reply;
        // The packet text is "01 0A"; receiveHex writes upper-case digits, so the trigger "0a" is
        // not the same text as "0A".
        host.receiveHex(QByteArray::fromHex("010A"));
        Port2PacketEnd packetEnd(host);

        packetEnd.run(host.received());

        QCOMPARE(host.replies, replies);
        // Only a reply that fires writes anything; the reply text "AA" becomes the single byte AA.
        QCOMPARE(host.port.allWritten(), replies ? QByteArray::fromHex("AA") : QByteArray());
    }

    void replyOnClosedPortStillCounts() {
        TempProgramFolder folder;
        RecordingHost host(folder.file("ErrorLog.txt"));
        // The port is closed here, after the host opened it, so the reply is attempted on a closed
        // port.
        QVERIFY(!host.port.setPortOpen(false));
        host.replyEnabled = true;
        host.trigger = "01";
        host.reply = "AA BB";
        host.receiveHex(QByteArray::fromHex("01"));
        Port2PacketEnd packetEnd(host);

        packetEnd.run(host.received());

        QCOMPARE(host.replies, 1);
        // The reply still counts as made; the closed port leaves its outcome with 2 failures for
        // the two-byte reply, and the error log file is created.
        QCOMPARE(host.lastReply.failures, 2);
        QVERIFY(folder.exists("ErrorLog.txt"));
    }
};

QTEST_GUILESS_MAIN(TestPort2PacketEnd)
#include "tst_port2packetend.moc"
