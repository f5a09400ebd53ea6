// The running log of the real program killed while a device streams: what it
// read up to a second before the kill is in the log, rolled over on the way,
// and no line is torn.
#include "XDriver.h"
#include "XSession.h"

#include "../trace/TraceLogReading.h"

#include "settings/ProfileFile.h"
#include "support/PtyPair.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

#include <csignal>
#include <vector>

namespace {

using namespace XDriver;
using namespace TraceLogReading;

constexpr int WaitMs = 60000;

// Byte k of the stream, counted from its start, is (k*11 + k/253) & 0xFF. So from picks up where
// the last write stopped, and any logged run can be checked against pattern(size, 0). For k = 1024
// this is 11264 + 4 = 11268, whose low byte is 4.
QByteArray pattern(qsizetype size, qsizetype from) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(((from + i) * 11 + (from + i) / 253) & 0xFF);
    return bytes;
}

} // namespace

class TestX11TraceLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedProgramLosesAtMostTheLastSecond();
};

void TestX11TraceLog::killedProgramLosesAtMostTheLastSecond() {
    TempProgramFolder folder;
    PtyPair device;
    QVERIFY(device.isValid());
    WriteSetting(folder.file(QStringLiteral("ports.ini")), QStringLiteral("Ports"),
                 QStringLiteral("COM1"), device.slavePath());
    const QString ini = folder.file(QStringLiteral("config.ini"));
    WriteSetting(ini, QStringLiteral("COM"), QStringLiteral("Port"), QStringLiteral("COM1"));
    // The log is turned on with a rollover of 1, and the check below wants at least two log files.
    WriteSetting(ini, QStringLiteral("PortOptions"), QStringLiteral("TraceLog"),
                 QStringLiteral("1"));
    WriteSetting(ini, QStringLiteral("PortOptions"), QStringLiteral("TraceRolloverMb"),
                 QStringLiteral("1"));
    ProgramRun run(folder);
    QVERIFY(run.startWindow());
    const QRect client = clientRect(run.window());
    activate(run.window());

    // "Подключить" of port 1; the port is open once it set the line's speed.
    const speed_t before = device.speed();
    QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("config.ini")).contains("Tim4="), WaitMs);
    // Twips divided by 15 give pixels: the button centre at 30 + 60 + 577 = 667 and 30 + 540 + 142
    // = 712 twips lands 44 and 47 pixels into the client area.
    click(QPoint(client.x() + (30 + 60 + 1155 / 2) / 15, client.y() + (30 + 540 + 285 / 2) / 15));
    QTRY_VERIFY_WITH_TIMEOUT(device.speed() != before, WaitMs);

    // A device that sends 1 KB every 20 ms for 6 s, the time of each write kept.
    struct Sent {
        // Milliseconds since the clock started, read right after the write.
        qint64 ms;
        // Bytes written in all, this write included.
        qsizetype total;
    };
    std::vector<Sent> sent;
    QElapsedTimer clock;
    clock.start();
    qsizetype total = 0;
    while (clock.elapsed() < 6000) {
        QVERIFY(device.writeMaster(pattern(1024, total)));
        total += 1024;
        sent.push_back({clock.elapsed(), total});
        QTest::qWait(20);
    }
    // SIGKILL gives the program no chance to flush or close its log, so only what it had already
    // written reaches the files.
    QVERIFY(::kill(static_cast<pid_t>(run.process().processId()), SIGKILL) == 0);
    const qint64 killedAt = clock.elapsed();
    QVERIFY(run.waitForExit());
    qsizetype sentBeforeTheLastSecond = 0;
    // The last write stamped more than a second before the kill sets the bound; sent is in time
    // order, so the last match wins. With the kill at 6010 ms, the writes up to 5009 ms count.
    for (const Sent& s : sent)
        if (s.ms < killedAt - 1000)
            sentBeforeTheLastSecond = s.total;

    const QStringList files =
        logFiles(folder.file(QStringLiteral("logs")), QStringLiteral("COM1_"));
    QVERIFY2(files.size() >= 2, qPrintable(files.join(u' ')));
    const LoggedBytes logged = bytesOf(readAll(files));
    QCOMPARE(logged.tornLines, 0);
    // The program sent nothing to the device, so no sent bytes may be logged.
    QVERIFY(logged.sent.isEmpty());
    qInfo("%lld of %lld bytes logged, %lld sent a second before the kill, %lld files",
          qint64(logged.received.size()), qint64(total), qint64(sentBeforeTheLastSecond),
          qint64(files.size()));
    QVERIFY2(logged.received.size() >= sentBeforeTheLastSecond,
             qPrintable(QStringLiteral("%1 of %2 bytes logged, %3 sent a second before the kill")
                            .arg(logged.received.size())
                            .arg(total)
                            .arg(sentBeforeTheLastSecond)));
    // Every logged byte must equal the stream's prefix of the same length, across part boundaries,
    // so nothing was lost, repeated or reordered before the end.
    QVERIFY(logged.received == pattern(logged.received.size(), 0));
}

int main(int argc, char** argv) {
    return runOnXSession<TestX11TraceLog>(argc, argv);
}

#include "tst_x11_tracelog.moc"
