/*
 * Tests the trace log from its stored options down to the files it leaves. This covers TraceLine's
 * layout of one line, TraceRuns' cutting of reads into lines, and TraceLogWriter's files, rollover
 * parts and raw received file. It also covers the writer's stop on a removed folder, a full disk
 * or a queue overflow. Written logs are read back with TraceLogReading and compared byte for byte
 * with what was appended. main decides before Qt starts whether the full-disk case may mount a
 * small disk of its own.
 */
#include "settings/SettingsFile.h"
#include "trace/TraceFile.h"
#include "trace/TraceLine.h"
#include "trace/TraceLogOptions.h"
#include "trace/TraceLogWriter.h"
#include "trace/TraceRuns.h"

#include "TraceLogReading.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using namespace TraceLogReading;
using Direction = TraceLine::Direction;

// A fixed stamp lets the expected lines be spelled out byte for byte. It holds a blank, so a
// line's third and fourth fields are the port and the direction.
const QByteArray kStamp = "2026-12-14 02:10:05.123";

// Repeatable test bytes: byte i is i*7 plus seed, kept to its low eight bits. Seed 1 gives 1, 8,
// 15 and so on, and a negative seed such as -3 starts at 253.
QByteArray pattern(int size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

} // namespace

class TraceLogTest : public QObject {
    Q_OBJECT
public:
    // ownMounts says whether main, running as root, got a private mount namespace, which the
    // full-disk test needs.
    explicit TraceLogTest(bool ownMounts) : ownMounts_(ownMounts) {}

private Q_SLOTS:
    void storedOptions_data();
    void storedOptions();
    void lineForm_data();
    void lineForm();
    void runsCutLines_data();
    void runsCutLines();
    void heldRunEndsWithinASecond();
    void writerLogsBothDirectionsInOrder();
    void rolloverKeepsWholeLinesUnderTheSize();
    void rawFileHoldsTheReceivedBytesAlone();
    void removedFolderStopsTheLogOnce();
    void fullDiskStopsTheLogAndLeavesWholeLines();
    void floodBeyondTheQueueStopsTheLog();

private:
    bool ownMounts_;
};

void TraceLogTest::storedOptions_data() {
    QTest::addColumn<QByteArray>("configIni");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("rolloverMb");
    QTest::addColumn<bool>("raw");
    // An empty file gives the defaults: off, no folder, 100 MB parts and no raw file.
    QTest::newRow("older file: defaults") << QByteArray() << false << QString() << 100 << false;
    QTest::newRow("stored") << QByteArray(
                                   "[PortOptions2]\r\nTraceLog=1\r\nTraceFolder=/var/log/line\r\n"
                                   "TraceRolloverMb=2000\r\nTraceRawReceived=1\r\n")
                            << true << QStringLiteral("/var/log/line") << 2000 << true;
    // Values that do not parse fall back: yes does not mean on, 2 does not turn raw on, and a
    // rollover of 0 comes back as 1.
    QTest::newRow("damaged values")
        << QByteArray("[PortOptions2]\r\nTraceLog=yes\r\nTraceRolloverMb=0\r\n"
                      "TraceRawReceived=2\r\n")
        << false << QString() << 1 << false;
    // Port 2 reads only [PortOptions2], so port 1's section changes none of its values.
    QTest::newRow("port 1's keys are not port 2's")
        << QByteArray("[PortOptions]\r\nTraceLog=1\r\nTraceRolloverMb=7\r\n") << false << QString()
        << 100 << false;
}

// Port 2's options as the file gives them; written back they read the same.
void TraceLogTest::storedOptions() {
    QFETCH(QByteArray, configIni);
    QFETCH(bool, on);
    QFETCH(QString, folder);
    QFETCH(int, rolloverMb);
    QFETCH(bool, raw);
    QTemporaryDir dir;
    QFile file(dir.filePath("config.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(configIni);
    file.close();
    const SettingsFile settings(file.fileName());
    const TraceLogOptions options = TraceLogOptions::read(settings, 2);
    QCOMPARE(options, (TraceLogOptions{on, folder, rolloverMb, raw}));
    // An empty folder means the logs folder inside the given program folder.
    QCOMPARE(options.folderIn("/prog"), folder.isEmpty() ? QStringLiteral("/prog/logs") : folder);
    TraceLogOptions changed = options;
    // Flipping on makes the write change a value, so the read-back shows the value was stored.
    changed.on = !on;
    changed.write(settings, 2);
    QCOMPARE(TraceLogOptions::read(settings, 2), changed);
    // Port 1's rollover shows that the same file keeps a section of its own: 7 in the last row,
    // the default in the others.
    QCOMPARE(TraceLogOptions::read(settings, 1).rolloverMb,
             configIni.contains("TraceRolloverMb=7") ? 7 : 100);
}

void TraceLogTest::lineForm_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("received");
    QTest::addColumn<QByteArray>("line");
    // Line layout: the stamp, the port, RX or TX, the bytes in upper-case hex, two blanks, then
    // each byte as text, and CR LF.
    QTest::newRow("full line") << QByteArray("0123456789ABCDEF") << true
                               << QByteArray(kStamp + " COM3 RX 30 31 32 33 34 35 36 37 38 39 41 "
                                                      "42 43 44 45 46  0123456789ABCDEF\r\n");
    // Two bytes take 5 hex characters. Three blanks for each of the 14 missing bytes keep the text
    // column where a full line puts it.
    QTest::newRow("short line padded")
        << QByteArray("AB") << false
        << QByteArray(kStamp + " COM3 TX 41 42" + QByteArray(14 * 3, ' ') + "  AB\r\n");
    QTest::newRow("controls are dots")
        << QByteArray("\x00\x0D\x0A\x1F\x7F", 5) << true
        << QByteArray(kStamp + " COM3 RX 00 0D 0A 1F 7F" + QByteArray(11 * 3, ' ') + "  .....\r\n");
    // 0x98 becomes a dot, while 0xC0, 0xFF and 0xB8 are kept as they are.
    QTest::newRow("code page letters stay, its gap is a dot")
        << QByteArray("\xC0\xFF\x98\xB8 ") << true
        << QByteArray(kStamp + " COM3 RX C0 FF 98 B8 20" + QByteArray(11 * 3, ' ') +
                      "  \xC0\xFF.\xB8 \r\n");
}

void TraceLogTest::lineForm() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, received);
    QFETCH(QByteArray, line);
    QByteArray out;
    TraceLine::append(out, kStamp, "COM3", received ? Direction::Received : Direction::Sent,
                      bytes.constData(), static_cast<int>(bytes.size()));
    QCOMPARE(out, line);
}

void TraceLogTest::runsCutLines_data() {
    // Steps "source dir ms bytes-count", the line lengths with their
    // direction that come out, the run in progress ended at last.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a long read is cut at the line width")
        << QStringList{"0 RX 0 40"} << QStringList{"COM1 RX 16", "COM1 RX 16", "COM1 RX 8"};
    // Reads 10 ms apart join into one 20-byte run, which is cut into lines of 16 and 4.
    QTest::newRow("reads close together join") << QStringList{"0 RX 0 5", "0 RX 10 5", "0 RX 20 10"}
                                               << QStringList{"COM1 RX 16", "COM1 RX 4"};
    QTest::newRow("the other direction ends the run")
        << QStringList{"0 RX 0 5", "0 TX 1 3", "0 RX 2 2"}
        << QStringList{"COM1 RX 5", "COM1 TX 3", "COM1 RX 2"};
    QTest::newRow("the other port ends the run")
        << QStringList{"0 RX 0 5", "1 RX 1 3"} << QStringList{"COM1 RX 5", "COM2 RX 3"};
    // A 100 ms pause ends the run, where the 10 ms pauses in the row above do not.
    QTest::newRow("a quiet gap ends the run")
        << QStringList{"0 RX 0 5", "0 RX 100 3"} << QStringList{"COM1 RX 5", "COM1 RX 3"};
}

void TraceLogTest::runsCutLines() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lines);
    // Source 0 is COM1 and source 1 is COM2, by their place in this list.
    TraceRuns runs({"COM1", "COM2"});
    QByteArray out;
    for (const QString& step : std::as_const(steps)) {
        const QStringList f = step.split(u' ');
        runs.add(f[0].toInt(), f[1] == u"RX" ? Direction::Received : Direction::Sent,
                 1'000'000 + f[2].toInt(), pattern(f[3].toInt(), 1), out);
    }
    // end() writes out the run still in progress; the expected lines end with it.
    runs.end(out);
    QStringList got;
    for (const QByteArray& line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = line.split(' ');
        // The text column runs from two past the last double blank to just before the CR that the
        // split leaves. A full line gives 16 characters.
        const qsizetype count = line.size() - line.lastIndexOf("  ") - 3;
        got << QStringLiteral("%1 %2 %3")
                   .arg(QString::fromLatin1(f[2]), QString::fromLatin1(f[3]))
                   .arg(count);
    }
    QCOMPARE(got, lines);
}

void TraceLogTest::heldRunEndsWithinASecond() {
    TraceRuns runs({"COM1"});
    QByteArray out;
    // A trickle whose bytes never pause long enough to end the run.
    for (int ms = 0; ms < TraceRuns::kHeldMs; ms += 50) {
        runs.add(0, Direction::Received, ms, "x", out);
        runs.endIfDue(ms, out);
    }
    // Bytes kept coming until just before kHeldMs, counted from the first byte at 0, and nothing
    // was written.
    QVERIFY(out.isEmpty());
    // At kHeldMs the held run comes out, even though its bytes never paused.
    runs.endIfDue(TraceRuns::kHeldMs, out);
    QVERIFY(out.endsWith("  xxxxxxxxxx\r\n"));
    // Stamped with its first byte's time.
    QVERIFY(out.contains(".000 COM1 RX"));
}

void TraceLogTest::writerLogsBothDirectionsInOrder() {
    QTemporaryDir dir;
    QByteArray wroteReceived;
    QByteArray wroteSent;
    {
        // The logs folder does not exist yet; the writer makes it, as the path read below shows.
        TraceLogWriter writer({dir.filePath("logs"), "COM3_x", {"COM3"}});
        for (int i = 0; i < 500; ++i) {
            // The pieces are 1 to 37 and 1 to 11 bytes long, each with its own seed, so a lost or
            // reordered piece changes the comparison.
            const QByteArray in = pattern(1 + i % 37, i);
            const QByteArray out = pattern(1 + i % 11, -i);
            writer.append(0, Direction::Received, in);
            writer.append(0, Direction::Sent, out);
            wroteReceived += in;
            wroteSent += out;
        }
        QVERIFY(!writer.isStopped());
    }
    // The log is read only after the writer's block has ended.
    const QByteArray log = readAll(dir.filePath("logs/COM3_x.log"));
    const LoggedBytes logged = bytesOf(log);
    QCOMPARE(logged.tornLines, 0);
    QCOMPARE(logged.received, wroteReceived);
    QCOMPARE(logged.sent, wroteSent);
    // The received and the sent bytes of each step are lines of their own.
    QCOMPARE(log.count(" COM3 TX "), 500);
}

void TraceLogTest::rolloverKeepsWholeLinesUnderTheSize() {
    QTemporaryDir dir;
    constexpr qint64 kRollover = 4096;
    const QByteArray wrote = pattern(20'000, 3);
    QStringList paths;
    {
        TraceLogWriter writer({dir.path(), "COM1_x", {"COM1"}, kRollover});
        // Twenty appends of 1000 bytes against a part limit of 4096 bytes.
        for (qsizetype at = 0; at < wrote.size(); at += 1000)
            writer.append(0, Direction::Received, wrote.mid(at, 1000));
        // Polled until the parts hold every byte, since they may fill after append() returns.
        QTRY_COMPARE(bytesOf(readAll(writer.paths())).received.size(), wrote.size());
        QVERIFY(!writer.isStopped());
        paths = writer.paths();
    }
    QCOMPARE(paths.first(), dir.filePath("COM1_x.log"));
    QCOMPARE(paths.at(1), dir.filePath("COM1_x_2.log"));
    QCOMPARE(paths.at(2), dir.filePath("COM1_x_3.log"));
    for (const QString& path : std::as_const(paths)) {
        const QByteArray part = readAll(path);
        // Every part stays within the limit and ends on a whole line.
        QVERIFY2(part.size() <= kRollover, qPrintable(path));
        QVERIFY2(part.endsWith("\r\n"), qPrintable(path));
    }
    // The parts, read in order, hold every byte exactly once.
    QCOMPARE(bytesOf(readAll(paths)).received, wrote);
}

void TraceLogTest::rawFileHoldsTheReceivedBytesAlone() {
    QTemporaryDir dir;
    const QByteArray received = pattern(3000, 5);
    {
        TraceLogWriter::Setup setup{dir.path(), "COM2_x", {"COM2"}};
        setup.rawReceived = true;
        TraceLogWriter writer(setup);
        writer.append(0, Direction::Received, received.left(1000));
        writer.append(0, Direction::Sent, "request");
        writer.append(0, Direction::Received, received.mid(1000));
    }
    // The raw file is base_RX.bin. The two received pieces join there, and the sent request is
    // absent.
    QCOMPARE(readAll(dir.filePath("COM2_x_RX.bin")), received);
}

void TraceLogTest::removedFolderStopsTheLogOnce() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("logs");
    TraceLogWriter writer({folder, "COM1_x", {"COM1"}});
    QSignalSpy stopped(&writer, &TraceLogWriter::stopped);
    writer.append(0, Direction::Received, pattern(100, 1));
    // Waits until the first piece is in the file, so the folder is removed only after the log was
    // written to.
    QTRY_VERIFY(QFileInfo(folder + "/COM1_x.log").size() > 0);
    QVERIFY(QDir(folder).removeRecursively());
    writer.append(0, Direction::Received, pattern(100, 2));
    QVERIFY(stopped.wait());
    // The stop carries the error number and a text that names the file.
    QCOMPARE(stopped.first().at(0).toInt(), ENOENT);
    QVERIFY(stopped.first().at(1).toString().contains("COM1_x.log"));
    // Later bytes are dropped without a second stop.
    writer.append(0, Direction::Received, pattern(100, 3));
    QVERIFY(writer.isStopped());
    // Lets queued signals arrive before the count is checked.
    QTest::qWait(0);
    QCOMPARE(stopped.size(), 1);
}

void TraceLogTest::fullDiskStopsTheLogAndLeavesWholeLines() {
    if (!ownMounts_)
        QSKIP("a small disk of its own needs root and a mount namespace");
    QTemporaryDir dir;
    // Puts the log on a 64 KiB tmpfs mounted over the temporary folder.
    QVERIFY(::mount("tmpfs", dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0);
    {
        TraceLogWriter writer({dir.path(), "COM1_x", {"COM1"}});
        QSignalSpy stopped(&writer, &TraceLogWriter::stopped);
        // 200 appends of 1000 bytes, far more than the disk holds.
        for (int i = 0; i < 200; ++i)
            writer.append(0, Direction::Received, pattern(1000, i));
        QVERIFY(stopped.wait());
        QCOMPARE(stopped.first().at(0).toInt(), ENOSPC);
    }
    const QByteArray log = readAll(dir.filePath("COM1_x.log"));
    // More than half of the 64 KiB disk was used before the stop, and the last line is whole.
    QVERIFY(log.size() > 32 * 1024);
    QVERIFY(log.endsWith("\r\n"));
    QCOMPARE(bytesOf(log).tornLines, 0);
    // Unmounted only after reading, because the log lives on the small disk.
    QVERIFY(::umount(dir.path().toLocal8Bit().constData()) == 0);
}

void TraceLogTest::floodBeyondTheQueueStopsTheLog() {
    QTemporaryDir dir;
    TraceLogWriter::Setup setup{dir.path(), "COM1_x", {"COM1"}};
    // A 64 KiB queue; the single 100 KiB append below exceeds it.
    setup.queueLimit = 64 * 1024;
    TraceLogWriter writer(setup);
    QSignalSpy stopped(&writer, &TraceLogWriter::stopped);
    // One read bigger than all the queue may hold.
    writer.append(0, Direction::Received, pattern(100 * 1024, 1));
    // The stop shows at once after append(), while the signal arrives later.
    QVERIFY(writer.isStopped());
    QVERIFY(stopped.wait());
    // kQueueOverflow takes the place of the errno that the other stops give.
    QCOMPARE(stopped.first().at(0).toInt(), TraceLogWriter::kQueueOverflow);
    writer.append(0, Direction::Received, pattern(10, 1));
    QTest::qWait(0);
    QCOMPARE(stopped.size(), 1);
}

// Run as root, the test makes its own mount namespace before any thread starts,
// so that the small disk it mounts is seen by it alone.
int main(int argc, char** argv) {
    // Only as root: unshare gives the process its own mount namespace, and marking / recursively
    // private keeps its mounts from propagating to the namespace it came from.
    const bool ownMounts = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
                           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QCoreApplication app(argc, argv);
    // The flag goes to the test object, whose full-disk case skips without it.
    TraceLogTest test(ownMounts);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tracelog.moc"
