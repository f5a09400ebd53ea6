// Measures the real window on a pseudo-terminal whose device end is a child
// process, and prints the figures as a table.
#include "analysis/PacketBytes.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "analysis/window/PacketOptionsControl.h"
#include "analysis/window/Port2ToolsControl.h"
#include "app/LargeBlocks.h"
#include "app/MainForm.h"
#include "app/RealPorts.h"
#include "app/WindowAreas.h"
#include "bench/BenchTable.h"
#include "bench/CountingPort.h"
#include "bench/DeviceProcess.h"
#include "bench/LinkRelay.h"
#include "bench/PaintCensus.h"
#include "bench/StallProbe.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "serial/CharacterTime.h"
#include "serial/window/PortConnection.h"
#include "settings/ProfileFile.h"
#include "support/PtyPair.h"
#include "support/Ser2NetServer.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/DisplayModeChoice.h"
#include "terminal/window/ReceivePath.h"
#include "terminal/window/TerminalControls.h"
#include "trace/window/TraceLogControl.h"
#include "transmit/window/MacrosControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Megabytes here are decimal, 1,000,000 bytes, so a rate of 4 MB/s means 4,000,000 bytes a second.
constexpr double kMB = 1e6;

// Runs a nested event loop, so the window keeps receiving and painting, and polls done every 5 ms
// until it holds or timeoutMs passes; the result is done's last value. With a predicate that is
// always false it is a plain pause of timeoutMs that still serves events.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // The single shot ends the loop at the limit even if done never holds; the final call to done
    // then tells the caller which way it ended.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

// User plus system CPU of the whole process, all threads included; seconds and microseconds are
// summed apart, so 1 s 600000 us user and 0 s 500000 us system give 1 + 1.1 = 2.1 s.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// VmRSS now, or VmHWM for the peak so far.
double residentMB(const QByteArray& field = "VmRSS:") {
    // Takes the first number after the field name, in kB, as MB of 1024 kB: "VmRSS:   51200 kB"
    // gives 50. An unreadable file or a missing field gives -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The highest VmHWM seen before a reset, so the whole run's peak survives them.
double peakBeforeResets = 0;

// The peak resident size over the whole run so far.
double wholeRunPeakMB() {
    // VmHWM itself is lowered by each reset, so the larger of it and the peak saved before the
    // last reset is the run's peak.
    return std::max(peakBeforeResets, residentMB("VmHWM:"));
}

// Sets the peak resident size (VmHWM) back to the current one, so that each
// run's own peak can be read afterwards.
void resetPeakResident() {
    // The peak so far is saved first, since writing 5 to clear_refs sets VmHWM back to the current
    // resident size; where the file cannot be opened the peak keeps growing across runs.
    peakBeforeResets = wholeRunPeakMB();
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// Time from the exec of this process to now, from the kernel's start tick.
double msSinceExec() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold spaces, so fields are split after the last ')':
    // index 0 is then the state, the third field, and index 19 the 22nd, the start time in clock
    // ticks after boot.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    // Ticks become seconds by the clock rate; subtracted from CLOCK_BOOTTIME now, which counts
    // from the same boot, it gives the time since exec to within one tick, 10 ms at 100 ticks a
    // second.
    const double startS = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return (double(boot.tv_sec) + double(boot.tv_nsec) / 1e9 - startS) * 1000.0;
}

// CPU seconds of another process so far (utime + stime), or 0.
double cpuSecondsOf(int pid) {
    // A pid of 0 or less means no process to watch, as when --x-server-pid is not given; every
    // failure gives 0, so the difference of two readings is then 0 too.
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Same split as in msSinceExec: indexes 11 and 12 are utime and stime, the 14th and 15th
    // fields, in clock ticks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Nearest rank on a sorted copy, rounding p times (n - 1): with 60 values, p 0.99 gives 0.99 * 59
// + 0.5 = 58.91, index 58, the second largest, and p 0.5 gives index 30. An empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(p * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// A duration with a fixed number of decimals: ms(12.5) gives "12.5 ms", ms(3, 0) gives "3 ms".
QString ms(double v, int decimals = 1) {
    return QString::number(v, 'f', decimals) + QStringLiteral(" ms");
}

// Times of the packet timer's ticks, taken before any slot of the tick runs.
class TickWatch : public QObject {
public:
    // Called with the monotonic time of each timer event the watched object gets; left empty,
    // nothing is recorded.
    std::function<void(std::int64_t)> onTick;

protected:
    // Installed on a QTimer, the filter sees the timer event before the timer emits timeout, so
    // the time is not delayed by the slots of that tick; returning false lets the event through.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer && onTick)
            onTick(monotonicNs());
        return false;
    }
};

// Keeps the time of the first paint event of the object it filters, later paints leaving at
// unchanged; main installs it on the form for the start-up figure.
class FirstPaint : public QObject {
public:
    std::int64_t at = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && at == 0)
            at = monotonicNs();
        return false;
    }
};

// Command-line settings with their defaults; parseOptions fills them, and main, Bench and serve
// choose their runs from them.
struct Options {
    double megabytes = 20;
    // Only the paced CPU runs: quicker when working on the cost per event.
    bool pacedOnly = false;
    // Only the packet-end figures, both framings.
    bool packetEndsOnly = false;
    // The X server's process, whose CPU is shown beside the window's.
    int xServerPid = 0;
    // Serve mode: the window only, port `servePort` on the device `serveDevice`,
    // for a writer and probes outside (bench/xdisplay.py).
    QString serveDevice;
    // Only 1 or 2: parseOptions turns any other number into 2.
    int servePort = 2;
    int serveView = 0; // 0 HEX, 1 ASCII
    bool serveTools = false;
    // Serve mode: count paints and timer ticks for this many seconds after the
    // port opened, print them to stderr and end.
    double censusSeconds = 0;
    // Serve mode: port 2 shows its packets in the list view.
    bool serveList = false;
    // The long-history run: port 2 keeping a million lines.
    bool history = false;
    // Only the paced CPU runs of port 2 with its running log off and on.
    bool traceLog = false;
    // Only the network soak: port 2 through ser2net whose device goes and
    // comes back, and which is killed and started again.
    bool networkSoakOnly = false;
    // Episode counts for networkSoak; --soak-drops and --soak-restarts set them, never below 0.
    int soakDrops = 100;
    int soakRestarts = 20;
    // Only the paced CPU runs and the HEX ingest with port 2's time stamps and
    // sent lines off and on.
    bool traceOnly = false;
};

// Each argument is tested against every flag, and a flag that takes a value reads the next
// argument without skipping it. A value flag given as the last argument is ignored. --mb has a
// floor of 0.1, so --mb 0 or an unreadable number measures 100,000 bytes.
Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--mb" && i + 1 < argc)
            o.megabytes = std::max(0.1, std::atof(argv[i + 1]));
        if (std::string(argv[i]) == "--paced-only")
            o.pacedOnly = true;
        if (std::string(argv[i]) == "--packet-ends-only")
            o.packetEndsOnly = true;
        if (std::string(argv[i]) == "--x-server-pid" && i + 1 < argc)
            o.xServerPid = std::atoi(argv[i + 1]);
        if (std::string(argv[i]) == "--serve" && i + 1 < argc)
            o.serveDevice = QString::fromLocal8Bit(argv[i + 1]);
        if (std::string(argv[i]) == "--port" && i + 1 < argc)
            o.servePort = std::atoi(argv[i + 1]) == 1 ? 1 : 2;
        if (std::string(argv[i]) == "--ascii")
            o.serveView = 1;
        if (std::string(argv[i]) == "--tools")
            o.serveTools = true;
        if (std::string(argv[i]) == "--history")
            o.history = true;
        if (std::string(argv[i]) == "--trace-log")
            o.traceLog = true;
        if (std::string(argv[i]) == "--network-soak")
            o.networkSoakOnly = true;
        if (std::string(argv[i]) == "--soak-drops" && i + 1 < argc)
            o.soakDrops = std::max(0, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--soak-restarts" && i + 1 < argc)
            o.soakRestarts = std::max(0, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--trace")
            o.traceOnly = true;
        if (std::string(argv[i]) == "--list")
            o.serveList = true;
        // --census has no floor: 0 or less means serving without counting.
        if (std::string(argv[i]) == "--census" && i + 1 < argc)
            o.censusSeconds = std::atof(argv[i + 1]);
    }
    return o;
}

// Runs the measurements on port 2 of the window through the CountingPort that main wraps around
// it, writing every figure or reason for not measuring into table. device_ is the pseudo-terminal
// whose master the device child writes to; ingestThroughSer2net points it elsewhere for one run.
// main calls the runs one after another on the one open port 2.
class Bench {
public:
    Bench(MainForm& form, CountingPort& port, PtyPair& device, const Options& options)
        : form_(form), c_(form.controls()), port_(port), device_(&device), options_(options) {}

    BenchTable table;

    bool openPort2(const QString& name = QStringLiteral("COM2")) {
        // The port-2 area is shown, so that its terminal is laid out and painted.
        if (!c_.Both_term->isChecked())
            c_.Both_term->click();
        // A name the list refuses is added first, then chosen; the connect button is clicked and
        // the counting port is given 3 s to report open.
        if (!c_.Com_bo2->setText(name)) {
            c_.Com_bo2->AddItem(name);
            c_.Com_bo2->setText(name);
        }
        QTest::mouseClick(c_.ButSam2, Qt::LeftButton);
        return waitFor([&] { return port_.portOpen(); }, 3000);
    }

    void closePort2() {
        // Clicks only when the button shows the caption it takes once the port is open, as serve's
        // wait relies on, so on a closed port nothing happens.
        if (c_.ButSam2->Caption() == QStringLiteral("Отключить"))
            QTest::mouseClick(c_.ButSam2, Qt::LeftButton);
    }

    // The same HEX ingest with port 2 on COM3, mapped to ser2net on localhost
    // (RFC 2217), which serves the pseudo-terminal device.
    void ingestThroughSer2net(PtyPair& device, const QString& portsIni) {
        const QString what = QStringLiteral("ingest HEX through ser2net");
        if (!Ser2NetServer::installed()) {
            table.notMeasured(what, QStringLiteral("ser2net is not installed"));
            return;
        }
        // ser2net serves the slave end of the given pseudo-terminal; its address is then written
        // as COM3 in the ports file, so the window opens COM3 through it.
        Ser2NetServer server(device.slavePath(), Ser2NetServer::Kind::Rfc2217);
        if (!server.start()) {
            table.notMeasured(what, QStringLiteral("ser2net did not start"));
            return;
        }
        WriteSetting(portsIni, QStringLiteral("Ports"), QStringLiteral("COM3"), server.address());
        closePort2();
        if (!openPort2(QStringLiteral("COM3"))) {
            table.notMeasured(what, QStringLiteral("COM3 did not open through ser2net"));
            // On failure port 2 goes back to COM2, so the runs after still have their port.
            closePort2();
            openPort2();
            return;
        }
        // The device child writes to device_'s master, so for this one ingest it is the ser2net
        // pseudo-terminal, and the previous one is put back afterwards.
        PtyPair* const local = std::exchange(device_, &device);
        view(0);
        ingest(QStringLiteral("HEX through ser2net"), false);
        device_ = local;
        closePort2();
        openPort2();
    }

    // Port 2 on COM3 through ser2net while data flows: the network link to
    // ser2net drops and comes back, drops times, and ser2net is ended and
    // started again, restarts times. Before each fault a piece of the stream
    // is written and ser2net has sent all of it; the port must hand every byte
    // of it to the window, come back by itself, and write one record.
    void networkSoak(const QString& folder, const QString& portsIni) {
        const QString what = QStringLiteral("network soak");
        if (!Ser2NetServer::installed()) {
            table.notMeasured(what, QStringLiteral("ser2net is not installed"));
            return;
        }
        // A pseudo-terminal of its own, ser2net in raw TCP on its slave, and the relay in front of
        // ser2net's port: COM3 is written as the relay's address, so the window's connection goes
        // through the link the episodes drop.
        PtyPair pty;
        Ser2NetServer server(pty.slavePath(), Ser2NetServer::Kind::RawTcp);
        if (!server.start()) {
            table.notMeasured(what, QStringLiteral("ser2net did not start"));
            return;
        }
        LinkRelay link(server.port());
        link.listen();
        WriteSetting(portsIni, QStringLiteral("Ports"), QStringLiteral("COM3"),
                     QStringLiteral("tcp://127.0.0.1:%1").arg(link.port()));
        PtyPair* const device = &pty;
        closePort2();
        if (!openPort2(QStringLiteral("COM3"))) {
            table.notMeasured(what, QStringLiteral("COM3 did not open through ser2net"));
            closePort2();
            openPort2();
            return;
        }
        const QString log = QDir(folder).filePath(QStringLiteral("ErrorLog.txt"));
        // Records already in the log are counted first, so only the soak's own are compared with
        // the episodes.
        const int records0 = recordCount(log);
        ByteStream stream;
        port_.resetCounts();
        // The port answers for what reached it: a piece that ser2net took from
        // the device but never sent (it opens the device afresh after each
        // drop) is counted apart, as the server's, and the port is checked
        // against the bytes the link passed.
        port_.expect([&link] { return link.takePassedByte().value_or(0); });
        const double rss0 = residentMB();
        const std::int64_t t0 = monotonicNs();
        qint64 written = 0;
        int tailsShort = 0;
        int notBack = 0;
        // A port lost sooner than this after it opened belongs to the last
        // episode of waiting; each fault here is an episode of its own.
        const std::int64_t steadyNs = std::int64_t(PortConnection::SteadyMs + 250) * 1'000'000;
        std::int64_t openedAt = monotonicNs();
        // The port may be lost and back within one pass of the event loop.
        int losses = 0;
        // losses counts deviceLost signals, so a loss that ends before waitFor's next poll is
        // still seen as a rise of the count.
        const QMetaObject::Connection lossSeen =
            QObject::connect(&port_, &SerialPort::deviceLost, [&losses] { ++losses; });
        // One episode: a 4096-byte piece of the stream is written once the port has been open
        // steadyNs, the link is waited on to pass all written so far, the fault is made, the
        // port's loss is waited for and its taken count compared with the relay's, then the mend
        // is made and the port has 70 s to come back by itself.
        const auto episode = [&](const std::function<void()>& fault,
                                 const std::function<void()>& mend) {
            QByteArray piece(4096, 0);
            for (char& c : piece)
                c = char(stream.next());
            // Written once the port has been open a while, by when ser2net
            // has opened the device again: what it finds there at its opening
            // it throws away.
            waitFor([&] { return monotonicNs() - openedAt >= steadyNs; }, 10000);
            // A piece the master does not take is not counted as written, so the waits and the
            // unsent figure go by what went in.
            if (device->writeMaster(piece))
                written += piece.size();
            // Every byte written has left ser2net for the port.
            waitFor([&] { return link.passed() >= written; }, 5000);
            const int lossesBefore = losses;
            fault();
            waitFor([&] { return losses > lossesBefore; }, 10000);
            // Checked after the loss: every byte the relay passed before the fault must have
            // reached the port, or the episode counts as short.
            if (port_.bytesTaken() != link.passed())
                ++tailsShort;
            const std::int64_t lostAt = monotonicNs();
            mend();
            if (!waitFor([&] { return port_.portOpen(); }, 70000))
                ++notBack;
            // The next episode's wait for steadiness starts here, at the port's return or at the
            // end of the 70 s wait.
            openedAt = monotonicNs();
            // One line per episode on stderr, only when the environment variable is set.
            if (qEnvironmentVariableIsSet("VARNOLT_SOAK_TRACE"))
                std::fprintf(stderr,
                             "episode: %lld of %lld shown, %lld passed by the link, %d "
                             "connections, back after %.1f s, %d records\n",
                             (long long)port_.bytesTaken(), (long long)written,
                             (long long)link.passed(), link.connections(),
                             double(monotonicNs() - lostAt) / 1e9, recordCount(log) - records0);
        };
        // Drops first: the link ends both connections while ser2net keeps running, so the mend
        // does nothing.
        for (int i = 0; i < options_.soakDrops; ++i)
            episode([&] { link.drop(); }, [] {});
        // Then restarts: ser2net stops and the relay stops listening, so reconnects are refused;
        // both start again, the relay on its old port, so the COM3 entry still holds.
        for (int i = 0; i < options_.soakRestarts; ++i)
            episode(
                [&] {
                    server.stop();
                    link.pause();
                },
                [&] {
                    server.start();
                    link.resume();
                });
        QObject::disconnect(lossSeen);
        const double seconds = double(monotonicNs() - t0) / 1e9;
        const double rss = residentMB();
        // The comparison is removed before port 2 returns to COM2, so pty2's bytes are not
        // compared with the relay's.
        port_.expect({});
        const int episodes = options_.soakDrops + options_.soakRestarts;
        const int records = recordCount(log) - records0;
        table.add(what + QStringLiteral(" episodes"),
                  QString::number(options_.soakDrops) + QStringLiteral(" device drops, ") +
                      QString::number(options_.soakRestarts) +
                      QStringLiteral(" server restarts in ") + QString::number(seconds, 'f', 0) +
                      QStringLiteral(" s"));
        table.add(what + QStringLiteral(" back by itself"),
                  QString::number(episodes - notBack) + QStringLiteral(" of ") +
                      QString::number(episodes),
                  QStringLiteral("all"), verdict(notBack == 0));
        table.add(what + QStringLiteral(" records"), QString::number(records),
                  QString::number(episodes), verdict(records == episodes));
        // The port's count must equal the relay's, with no short episode and no wrong byte.
        table.add(what + QStringLiteral(" bytes shown / sent by the server"),
                  QString::number(port_.bytesTaken()) + QStringLiteral(" / ") +
                      QString::number(link.passed()) + QStringLiteral(", ") +
                      QString::number(tailsShort) + QStringLiteral(" episodes short, ") +
                      QString::number(port_.mismatches()) + QStringLiteral(" wrong"),
                  QStringLiteral("all, 0 wrong"),
                  verdict(port_.bytesTaken() == link.passed() && tailsShort == 0 &&
                          port_.mismatches() == 0));
        // Written minus passed: bytes ser2net took from the device and never sent, which the soak
        // counts as the server's and not the port's.
        table.add(what + QStringLiteral(" bytes written to the device, not sent by the server"),
                  QString::number(written - link.passed()) + QStringLiteral(" of ") +
                      QString::number(written));
        table.add(what + QStringLiteral(" RSS before / after"),
                  QString::number(rss0, 'f', 1) + QStringLiteral(" / ") +
                      QString::number(rss, 'f', 1) + QStringLiteral(" MB"),
                  QStringLiteral("+<= 2 MB"), verdict(rss - rss0 <= 2));
        // Port 2 goes back to COM2 for the runs after.
        closePort2();
        openPort2();
    }

    // Lines of the error log: one record each.
    static int recordCount(const QString& path) {
        // Counts newline characters, so a last record without one is not counted; a log that
        // cannot be opened, as before any record, counts 0.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return int(file.readAll().count('\n'));
    }

    void view(int index) { // 0 HEX, 1 ASCII
        // Pending events are run so the view has switched before the next run writes anything.
        c_.params2[index]->setChecked(true);
        QCoreApplication::processEvents();
    }

    void ingest(const QString& label, bool noLineBreaks) {
        // The requested megabytes in bytes: --mb 20 gives 20,000,000.
        const auto total = std::int64_t(options_.megabytes * kMB);
        DeviceJob job;
        job.kind = DeviceJob::Kind::Flood;
        job.bytes = total;
        job.stream.noLineBreaks = noLineBreaks;
        // A copy of the job's stream in its start state, so the check produces the same bytes as
        // the child and each byte the port takes is compared with the check's next one.
        ByteStream check = job.stream;
        port_.resetCounts();
        port_.expect([check]() mutable { return check.next(); });
        // The peak reset, stall probe and CPU readings are taken just before the child starts, so
        // they cover this run alone.
        resetPeakResident();
        probe_.start();
        const double cpu0 = cpuSeconds();
        const double x0 = cpuSecondsOf(options_.xServerPid);
        const std::int64_t t0 = monotonicNs();
        // Constructing the device process starts the writing child on the master end of device_.
        DeviceProcess device(device_->masterFd(), job);
        std::int64_t doneAt = 0;
        // doneAt is set inside the poll the first time the count reaches total, so the time stops
        // at the 5 ms poll that saw it and not when the wait returns; the wait gives up after
        // kIngestTimeoutMs.
        const bool complete = waitFor(
            [&] {
                if (port_.bytesTaken() >= total && doneAt == 0)
                    doneAt = monotonicNs();
                return doneAt != 0;
            },
            kIngestTimeoutMs);
        probe_.stop();
        const double cpu = cpuSeconds() - cpu0;
        const double xCpu = cpuSecondsOf(options_.xServerPid) - x0;
        device.stop();
        port_.expect({});
        // A run cut off at the limit is timed to now and has no lost count, -1, shown as "?".
        const std::int64_t end = complete ? doneAt : monotonicNs();
        const double seconds = double(end - t0) / 1e9;
        // MB/s over the bytes taken: 20,000,000 bytes in 4 s gives 5.00, above the 4 MB/s target.
        const double rate = double(port_.bytesTaken()) / kMB / seconds;
        const qint64 lost = complete ? total - port_.bytesTaken() : -1;
        const QString what = QStringLiteral("ingest ") + label;
        table.add(what + QStringLiteral(" rate"),
                  QString::number(rate, 'f', 2) + QStringLiteral(" MB/s (") +
                      QString::number(double(port_.bytesTaken()) / kMB, 'f', 1) +
                      QStringLiteral(" MB in ") + QString::number(seconds, 'f', 1) +
                      QStringLiteral(" s") +
                      (complete ? QString() : QStringLiteral(", stopped at the time limit")) +
                      QStringLiteral(")"),
                  QStringLiteral(">= 4 MB/s"), verdict(complete && rate >= 4));
        table.add(what + QStringLiteral(" bytes lost / wrong"),
                  (lost < 0 ? QStringLiteral("? (incomplete)") : QString::number(lost)) +
                      QStringLiteral(" / ") + QString::number(port_.mismatches()),
                  QStringLiteral("0 / 0"), verdict(lost == 0 && port_.mismatches() == 0));
        table.add(what + QStringLiteral(" longest stall"), ms(probe_.longestGapMs()),
                  QStringLiteral("<= 50 ms"), verdict(probe_.longestGapMs() <= 50));
        // CPU per MB taken: 2 CPU s over 20,000,000 bytes gives 0.100 s/MB.
        table.add(what + QStringLiteral(" CPU"),
                  QString::number(cpu / (double(port_.bytesTaken()) / kMB), 'f', 3) +
                      QStringLiteral(" s/MB") + xServerShare(xCpu, double(port_.bytesTaken())));
        // VmHWM since resetPeakResident at the start of this run.
        const double peak = residentMB("VmHWM:");
        table.add(what + QStringLiteral(" RSS peak during"),
                  QString::number(peak, 'f', 1) + QStringLiteral(" MB"),
                  QStringLiteral("<= 100 MB"), verdict(peak <= 100));
        const double rss = residentMB();
        table.add(what + QStringLiteral(" RSS after"),
                  QString::number(rss, 'f', 1) + QStringLiteral(" MB"), QStringLiteral("<= 100 MB"),
                  verdict(rss <= 100));
    }

    // The CPU seconds per MB, or a negative figure when not measured.
    double pacedCpu(const QString& label, std::int64_t bytesPerSecond, double seconds,
                    double target) {
        DeviceJob job;
        job.kind = DeviceJob::Kind::Paced;
        job.bytesPerSecond = bytesPerSecond;
        // Bytes in all are rate times seconds: 11,520 B/s for 8 s is 92,160 bytes, 200,000 B/s for
        // 5 s is 1,000,000.
        job.bytes = std::int64_t(double(bytesPerSecond) * seconds);
        // Only the count is watched here: no expected stream is set, so bytes are not compared.
        port_.resetCounts();
        const double cpu0 = cpuSeconds();
        const double x0 = cpuSecondsOf(options_.xServerPid);
        DeviceProcess device(device_->masterFd(), job);
        // The run gets its own length plus 10 s to arrive.
        const bool complete =
            waitFor([&] { return port_.bytesTaken() >= job.bytes; }, int(seconds * 1000) + 10000);
        const double cpu = cpuSeconds() - cpu0;
        const double xCpu = cpuSecondsOf(options_.xServerPid) - x0;
        device.stop();
        if (!complete) {
            table.notMeasured(QStringLiteral("CPU at ") + label,
                              QStringLiteral("the stream did not arrive in time"));
            return -1;
        }
        // CPU per MB of the job: 0.5 s over 1,000,000 bytes gives 0.500 s/MB.
        const double perMB = cpu / (double(job.bytes) / kMB);
        table.add(QStringLiteral("CPU at ") + label,
                  QString::number(perMB, 'f', 3) + QStringLiteral(" s/MB (") +
                      QString::number(cpu, 'f', 2) + QStringLiteral(" s over ") +
                      QString::number(seconds, 'f', 0) + QStringLiteral(" s)") +
                      xServerShare(xCpu, double(job.bytes)),
                  QStringLiteral("<= ") + QString::number(target, 'f', 2) + QStringLiteral(" s/MB"),
                  verdict(perMB <= target));
        return perMB;
    }

    // Port 2's time stamps and sent lines, as its options dialog sets them.
    void setTrace(bool on) {
        // Port 2's options are read, only stamps and sent lines changed, and the whole set applied
        // back, so the other options stay as they were.
        TerminalOptions options = form_.areas().terminalControls->options(2);
        options.stamps = on ? TerminalOptions::Stamps::TimeOfDay : TerminalOptions::Stamps::None;
        options.showSent = on;
        form_.areas().terminalControls->applyOptions(2, options);
    }

    // The paced runs with port 2's stamps and sent lines off, then on while
    // the port sends a short line every 100 ms; the cost of the trace is the
    // ratio of the two. Then the HEX ingest with the trace on, for its
    // event-loop delay.
    void traceCpu() {
        // Sends AT+PING with CR LF on port 2 every 100 ms while the trace is on, so there are sent
        // lines among the received data.
        QTimer sender;
        sender.setInterval(100);
        QObject::connect(&sender, &QTimer::timeout,
                         [this] { port_.output(QByteArrayLiteral("AT+PING\r\n")); });
        struct Run {
            int view;
            const char* name;
            std::int64_t rate;
            double seconds;
            double target;
        };
        // Each view and rate is measured off and then on with the same target; pacedCpu gives -1
        // for a run not measured, and the ratio is added only when both are positive. 0.12 on
        // against 0.10 off gives 1.20, the limit.
        for (const Run& run :
             {Run{1, "11.5 KB/s ASCII", 11'520, 8, 0.8}, Run{1, "200 KB/s ASCII", 200'000, 5, 0.15},
              Run{0, "11.5 KB/s HEX", 11'520, 8, 0.8}, Run{0, "200 KB/s HEX", 200'000, 5, 0.15}}) {
            const QString name = QString::fromLatin1(run.name);
            view(run.view);
            const double off =
                pacedCpu(name + QStringLiteral(", trace off"), run.rate, run.seconds, run.target);
            setTrace(true);
            sender.start();
            const double on = pacedCpu(name + QStringLiteral(", stamps and sent shown"), run.rate,
                                       run.seconds, run.target);
            sender.stop();
            setTrace(false);
            if (off > 0 && on > 0)
                table.add(QStringLiteral("trace cost at ") + name,
                          QString::number(on / off, 'f', 2) + QStringLiteral(" x the CPU off"),
                          QStringLiteral("<= 1.20"), verdict(on / off <= 1.2));
        }
        view(0);
        setTrace(true);
        sender.start();
        ingest(QStringLiteral("HEX, stamps and sent shown"), false);
        sender.stop();
        setTrace(false);
    }

    // Port 2's paced runs with its running log off, then on (from the options,
    // which start it at once on the open port): the log's own cost, its
    // writer thread included in the process's CPU.
    void traceLogRows() {
        TraceLogControl& log = *form_.areas().traceLog;
        // One options value is kept and only its on flag changes between runs, the rest staying as
        // port 2 had it.
        TraceLogOptions options = log.options(2);
        const struct {
            const char* label;
            std::int64_t rate;
            double seconds;
            double target;
        } runs[] = {{"11.5 KB/s HEX", 11'520, 8, 0.8}, {"200 KB/s HEX", 200'000, 5, 0.15}};
        view(0);
        for (const auto& run : runs) {
            const QString label = QString::fromLatin1(run.label);
            options.on = false;
            log.applyOptions(2, options);
            const double off =
                pacedCpu(label + QStringLiteral(", log off"), run.rate, run.seconds, run.target);
            options.on = true;
            log.applyOptions(2, options);
            const double on =
                pacedCpu(label + QStringLiteral(", log on"), run.rate, run.seconds, run.target);
            // A run not measured gives -1, and an off figure of 0 is refused too, since it is the
            // divisor; the log must still be running after the on run.
            if (off <= 0 || on < 0 || !log.running(2)) {
                table.notMeasured(QStringLiteral("log on against off at ") + label,
                                  QStringLiteral("a run was not measured or the log stopped"));
                continue;
            }
            // Extra CPU in percent: 0.12 on against 0.10 off gives 20.0, the limit.
            const double more = (on / off - 1) * 100;
            table.add(QStringLiteral("log on against off at ") + label,
                      QStringLiteral("%1% CPU per MB").arg(more, 0, 'f', 1),
                      QStringLiteral("<= 20 %"), verdict(more <= 20));
        }
        options.on = false;
        log.applyOptions(2, options);
    }

    // Port 2 set to keep a million lines through the terminal's options, then
    // filled with a million HEX lines of 16 bytes: the memory they take, and
    // the paced CPU runs again with that history full.
    void longHistory() {
        constexpr int kLines = 1'000'000;
        TerminalView& terminal = *c_.txtTerminal2;
        TerminalOptions options = form_.areas().terminalControls->options(2);
        options.historyLines = kLines;
        // The history size goes through the terminal options as the dialog sets it; the terminal
        // is then cleared and events run, so the memory before is read with an empty history.
        form_.areas().terminalControls->applyOptions(2, options);
        terminal.clear();
        QCoreApplication::processEvents();
        const double before = residentMB();
        const double cpu0 = cpuSeconds();
        // A million lines in chunks of 10,000, each posted and shown before the next is built.
        for (int from = 0; from < kLines; from += 10'000) {
            QString chunk;
            // Each line is 16 entries of two hex digits and a space, 48 characters, plus the
            // newline: 49 a line.
            chunk.reserve(49 * 10'000);
            for (int i = from; i < from + 10'000; ++i)
                for (int b = 0; b < 16; ++b)
                    chunk += QStringLiteral("%1 ")
                                 .arg((i >> (b % 4 * 8)) & 0xFF, 2, 16, QLatin1Char('0'))
                                 .toUpper() +
                             (b == 15 ? QStringLiteral("\n") : QString());
            terminal.PostTerminal(chunk);
            terminal.showPending();
        }
        const double fill = cpuSeconds() - cpu0;
        const double after = residentMB();
        // Bytes a line from the RSS growth in MB of 1,048,576 bytes: 100 MB over a million lines
        // gives 105.
        table.add(QStringLiteral("1,000,000 HEX lines of 16 bytes: memory"),
                  QString::number(after - before, 'f', 1) + QStringLiteral(" MB RSS (") +
                      QString::number((after - before) * 1024 * 1024 / kLines, 'f', 0) +
                      QStringLiteral(" bytes a line), lines kept ") +
                      QString::number(terminal.lineCount()) +
                      QStringLiteral(", made and shown in ") + QString::number(fill, 'f', 1) +
                      QStringLiteral(" CPU s"));
        // The next line trims the oldest tenth: once every 100,000 lines, so it
        // is measured here on its own and not in the paced runs after it.
        const double trim0 = cpuSeconds();
        terminal.PostTerminal(QStringLiteral("\n"));
        terminal.showPending();
        table.add(QStringLiteral("trim of the oldest 100,000 of 1,000,000 lines"),
                  ms((cpuSeconds() - trim0) * 1000) + QStringLiteral(" CPU, lines kept ") +
                      QString::number(terminal.lineCount()));
        view(0);
        pacedCpu(QStringLiteral("11.5 KB/s HEX, 1,000,000-line history"), 11'520, 8, 0.8);
        pacedCpu(QStringLiteral("200 KB/s HEX, 1,000,000-line history"), 200'000, 5, 0.15);
    }

    // Makes the first entry of Combo4 the packet time, filling the list with 30, 50 and 110 when
    // it is empty; false if that entry is not 30 or port 2's receive path does not then report 30
    // ms.
    bool choosePacketTime30() {
        Com_bo& list = *c_.Combo4;
        if (list.ListCount() == 0)
            for (const char* t : {"30", "50", "110"})
                list.AddItem(QString::fromLatin1(t));
        if (list.List(0) != QStringLiteral("30"))
            return false;
        // Index 1 then 0, so that 0 is set as a change even when it was already chosen.
        list.setListIndex(1);
        list.setListIndex(0);
        QCoreApplication::processEvents();
        return form_.areas().receivePath && form_.areas().receivePath->port2().packetTime() == 30;
    }

    // Measures how far each tick of port 2's packet timer falls from 30 ms after the first receive
    // notice of its packet.
    void packetEnds() {
        if (!form_.areas().receivePath) {
            table.notMeasured(QStringLiteral("packet end error"),
                              QStringLiteral("no receive path"));
            return;
        }
        if (!choosePacketTime30()) {
            table.notMeasured(QStringLiteral("packet end error"),
                              QStringLiteral("Combo4 index 0 is not 30 ms"));
            return;
        }
        // A packet of the stream before may still be open with its own time.
        waitFor([] { return false; }, 400);
        std::int64_t packetStart = 0;
        std::vector<double> errors;
        // packetStart keeps only the first notice after each tick, the packet's start; the tick
        // clears it, so a tick with no notice since the last adds nothing.
        port_.onReceiveNotice = [&](std::int64_t ns) {
            if (packetStart == 0)
                packetStart = ns;
        };
        TickWatch watch;
        watch.onTick = [&](std::int64_t ns) {
            if (packetStart != 0)
                errors.push_back(double(ns - packetStart) / 1e6 - 30.0);
            packetStart = 0;
        };
        QTimer& timer = form_.areas().receivePath->tmrRxLED2();
        timer.installEventFilter(&watch);
        sendSixtyPackets();
        timer.removeEventFilter(&watch);
        port_.onReceiveNotice = {};
        if (errors.empty()) {
            table.notMeasured(QStringLiteral("packet end error"),
                              QStringLiteral("no packet ended"));
            return;
        }
        // p99 is taken over absolute errors, so early and late ends weigh alike; p50, min and max
        // keep their signs.
        std::vector<double> absolute;
        for (double e : errors)
            absolute.push_back(std::abs(e));
        const double p99 = percentile(absolute, 0.99);
        table.add(QStringLiteral("packet end error at 30 ms (") + QString::number(errors.size()) +
                      QStringLiteral(" packets)"),
                  QStringLiteral("p50 ") + ms(percentile(errors, 0.5), 2) +
                      QStringLiteral(", p99 |e| ") + ms(p99, 2) + QStringLiteral(", min ") +
                      ms(*std::min_element(errors.begin(), errors.end()), 2) +
                      QStringLiteral(", max ") +
                      ms(*std::max_element(errors.begin(), errors.end()), 2),
                  QStringLiteral("<= 2 ms at p99"), verdict(p99 <= 2));
    }

    // Framed by silence with port 2's CRC-16/MODBUS on: the packet end is due
    // one silence after the last byte's notice; the error is how much later
    // or earlier it ran. The silence is the packet time (30 ms) or 3.5
    // characters at the port's line settings.
    void packetEndsBySilence(bool characterSilence) {
        const QString label = characterSilence
                                  ? QStringLiteral("packet end error, silence of 3.5 characters")
                                  : QStringLiteral("packet end error, silence of 30 ms");
        if (!form_.areas().packetOptions || !choosePacketTime30()) {
            table.notMeasured(label, QStringLiteral("no packet options or no 30 ms entry"));
            return;
        }
        PacketOptionsControl& options = *form_.areas().packetOptions;
        // Port 2's packet options are saved and applied back after the run; during it the packet
        // ends after silence, with the check on and a default FrameCheck.
        const PortPacketOptions before = options.options(2);
        PortPacketOptions framed = before;
        framed.packetEnd = PortPacketOptions::PacketEnd::AfterSilence;
        framed.characterSilence = characterSilence;
        framed.checkOn = true;
        framed.check = FrameCheck{};
        options.apply(2, framed);
        // At 57600 baud, the fastest speed of port 2, the silence is the
        // shortest: 2 ms.
        QRadioButton* speedBefore = nullptr;
        if (characterSilence) {
            // Remembers the speed button checked before and clicks the one labelled 57600, then
            // gives port 2 up to 2 s to be open.
            for (QRadioButton* option : c_.comps_ports2) {
                if (option && option->isChecked())
                    speedBefore = option;
                if (option && option->text() == QLatin1String("57600"))
                    option->click();
            }
            waitFor([this] { return form_.MSComm2().portOpen(); }, 2000);
        }
        // Silence in ms from port 2's line settings, or 30 when characterSilenceMs gives none.
        const double silenceMs =
            characterSilence ? characterSilenceMs(form_.MSComm2().settings()).value_or(30) : 30.0;
        // A 400 ms pause, as in packetEnds, so a packet begun before ends on its own time.
        waitFor([] { return false; }, 400);

        const PacketCounters& counters = form_.areas().port2Tools->packetEnd().counters();
        // Packets counted before and after the run give how many of the frames became packets.
        const int packetsBefore = counters.packetCount();
        std::int64_t lastNotice = 0;
        std::vector<double> errors;
        // Unlike packetEnds, each notice replaces the last, so the error is measured from the
        // packet's last byte.
        port_.onReceiveNotice = [&](std::int64_t ns) { lastNotice = ns; };
        TickWatch watch;
        QTimer& timer = form_.areas().receivePath->tmrRxLED2();
        watch.onTick = [&](std::int64_t ns) {
            // A tick that finds fresh bytes goes on with the packet; it is
            // measured all the same, as a wait that ran out.
            if (lastNotice != 0)
                errors.push_back(double(ns - lastNotice) / 1e6 - silenceMs);
            lastNotice = 0;
        };
        timer.installEventFilter(&watch);
        sendSixtyPackets();
        timer.removeEventFilter(&watch);
        port_.onReceiveNotice = {};
        const int packets = counters.packetCount() - packetsBefore;
        options.apply(2, before);
        // Speed is set back only when a checked button was found; otherwise the port stays at
        // 57600.
        if (speedBefore) {
            speedBefore->click();
            waitFor([this] { return form_.MSComm2().portOpen(); }, 2000);
        }
        if (errors.empty()) {
            table.notMeasured(label, QStringLiteral("no packet ended"));
            return;
        }
        std::vector<double> absolute;
        for (double e : errors)
            absolute.push_back(std::abs(e));
        const double p99 = percentile(absolute, 0.99);
        table.add(label + QStringLiteral(" (") + ms(silenceMs, 0) + QStringLiteral(", ") +
                      QString::number(errors.size()) + QStringLiteral(" waits, ") +
                      QString::number(packets) + QStringLiteral(" packets of ") +
                      QString::number(kSentPackets) + QStringLiteral(" frames, CRC on)"),
                  QStringLiteral("p50 ") + ms(percentile(errors, 0.5), 2) +
                      QStringLiteral(", p99 |e| ") + ms(p99, 2) + QStringLiteral(", min ") +
                      ms(*std::min_element(errors.begin(), errors.end()), 2) +
                      QStringLiteral(", max ") +
                      ms(*std::max_element(errors.begin(), errors.end()), 2),
                  QStringLiteral("<= 2 ms at p99"), verdict(p99 <= 2));
    }

    // Frames a little shorter than the packet time, one byte a millisecond,
    // with a quiet gap after each: every frame must be one packet, whole,
    // whatever the order in which the read pauses and the packet timer tick.
    // Sixty packets of 8 bytes at 115200 baud, 70 ms apart, and the ticks
    // that come just after the last one.
    static constexpr int kSentPackets = 60;
    void sendSixtyPackets() {
        DeviceJob job;
        job.kind = DeviceJob::Kind::Packets;
        job.count = kSentPackets;
        job.packetBytes = 8;
        // 10 bits at 115,200 baud: 10 / 115200 s is 86.8 us.
        job.byteTimeNs = 86'806; // one 10-bit character at 115200 baud
        job.gapMs = 70;
        DeviceProcess device(device_->masterFd(), job);
        // Up to 30 s for the child to finish, then 100 ms so the tick after the last packet is
        // still watched.
        waitFor([&] { return device.finished(); }, 30000);
        waitFor([] { return false; }, 100);
    }

    void framesKeptWhole() {
        const QString figure = QStringLiteral("frames kept whole at 40 ms");
        Com_bo& list = *c_.Combo4;
        int index = -1;
        // Finds the entry "40" in Combo4, the last one if it appears twice.
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.List(i) == QStringLiteral("40"))
                index = i;
        }
        if (index < 0 || !form_.areas().receivePath) {
            table.notMeasured(figure, QStringLiteral("no 40 ms in Combo4"));
            return;
        }
        list.setListIndex(index);
        // 400 ms for the choice to reach port 2 before its packet time is checked.
        waitFor([] { return false; }, 400);
        if (form_.areas().receivePath->port2().packetTime() != 40) {
            table.notMeasured(figure, QStringLiteral("the packet time did not become 40 ms"));
            return;
        }
        const int frames = 30;
        const int frameBytes = 36;
        // The expected list text: bytes 0x10 to 0x33, two hex digits each with a space between,
        // the last space chopped: "10 11 ... 33".
        QString frame;
        for (int i = 0; i < frameBytes; ++i)
            frame += QString::asprintf("%02X ", 0x10 + i);
        frame.chop(1);
        const int before = c_.List1->count();
        DeviceJob job;
        job.kind = DeviceJob::Kind::Packets;
        job.count = frames;
        job.packetBytes = frameBytes;
        // One byte a millisecond makes a 36-byte frame last 36 ms, inside the 40 ms packet time,
        // and the 80 ms gap after it is longer than that time.
        job.byteTimeNs = 1'000'000;
        job.gapMs = 80;
        DeviceProcess device(device_->masterFd(), job);
        waitFor([&] { return device.finished(); }, 30000);
        waitFor([] { return false; }, 200);
        int whole = 0;
        int packets = 0;
        // Only items added since before are read; empty items are skipped, each other item is a
        // packet, and it is whole when it equals frame.
        for (int i = before; i < c_.List1->count(); ++i) {
            const QString item = c_.List1->item(i)->text();
            if (item.isEmpty())
                continue;
            ++packets;
            if (item == frame)
                ++whole;
        }
        // Both counts must equal frames: 30 whole packets and no extra ones.
        table.add(figure + QStringLiteral(" (") + QString::number(frames) +
                      QStringLiteral(" frames of 36 bytes, 1 byte/ms)"),
                  QString::number(whole) + QStringLiteral(" whole, ") + QString::number(packets) +
                      QStringLiteral(" packets"),
                  QStringLiteral("all whole"), verdict(whole == frames && packets == frames));
    }

    void replies() {
        if (!form_.areas().receivePath) {
            table.notMeasured(QStringLiteral("reply latency"), QStringLiteral("no receive path"));
            return;
        }
        // Check5 is checked and the trigger and reply fields set to 01 03 and AA 55, with 200 ms
        // for the settings to take.
        c_.Check5->setChecked(true);
        c_.txtReplyTrigger->setText(QStringLiteral("01 03"));
        c_.txtReplyBytes->setText(QStringLiteral("AA 55"));
        waitFor([] { return false; }, 200);
        std::vector<std::int64_t> ends;
        TickWatch watch;
        // Every tick of port 2's packet timer is recorded, in order.
        watch.onTick = [&](std::int64_t ns) { ends.push_back(ns); };
        QTimer& timer = form_.areas().receivePath->tmrRxLED2();
        timer.installEventFilter(&watch);
        DeviceJob job;
        job.kind = DeviceJob::Kind::Replies;
        job.count = 30;
        job.replyBytes = 2;
        job.gapMs = 40;
        DeviceProcess device(device_->masterFd(), job);
        waitFor([&] { return device.finished(); }, 60000);
        timer.removeEventFilter(&watch);
        c_.Check5->setChecked(false);
        // The child's reported times, one per request; an entry of 0 is left out as no reply.
        const std::vector<std::int64_t> firsts = device.times();
        std::vector<double> latencies;
        // The i-th reported time is paired with the i-th tick, up to the shorter list: a reply
        // 400,000 ns after its tick gives 0.4 ms.
        for (std::size_t i = 0; i < firsts.size() && i < ends.size(); ++i)
            if (firsts[i] != 0)
                latencies.push_back(double(firsts[i] - ends[i]) / 1e6);
        if (latencies.empty()) {
            table.notMeasured(QStringLiteral("reply latency"),
                              QStringLiteral("the window sent no reply to 01 03"),
                              QStringLiteral("<= 1 ms"));
            return;
        }
        const double p99 = percentile(latencies, 0.99);
        table.add(QStringLiteral("reply after packet end (") + QString::number(latencies.size()) +
                      QStringLiteral("/") + QString::number(job.count) + QStringLiteral(")"),
                  QStringLiteral("p50 ") + ms(percentile(latencies, 0.5), 3) +
                      QStringLiteral(", p99 ") + ms(p99, 3),
                  QStringLiteral("<= 1 ms"), verdict(p99 <= 1));
    }

private:
    // 150 s for one ingest before it is cut short and reported as incomplete.
    static constexpr int kIngestTimeoutMs = 150'000;

    // The X server's CPU per MB as an addition to a figure, empty when no pid was given or nothing
    // arrived: 0.5 s over 1,000,000 bytes adds ", X server 0.500 s/MB".
    QString xServerShare(double xCpu, double bytes) const {
        if (options_.xServerPid <= 0 || bytes <= 0)
            return {};
        return QStringLiteral(", X server ") + QString::number(xCpu / (bytes / kMB), 'f', 3) +
               QStringLiteral(" s/MB");
    }

    MainForm& form_;
    MainControls& c_;
    CountingPort& port_;
    PtyPair* device_;
    Options options_;
    StallProbe probe_;
};

// Serve mode: the window with one port open on an outside device, until the
// process is ended. Prints the window's X id for the probes, then "ready".
int serve(QApplication& app, MainForm& form, const Options& o) {
    MainControls& c = form.controls();
    const bool port1 = o.servePort == 1;
    // For port 2 Both_term is turned on first, as openPort2 does.
    if (!port1 && !c.Both_term->isChecked())
        c.Both_term->click();
    (port1 ? c.params : c.params2)[std::size_t(o.serveView)]->click();
    // With --tools on port 2, the trigger, reply and sound fields are filled and the five boxes
    // clicked only when unchecked, since a click toggles.
    if (o.serveTools && !port1) {
        c.txtReplyTrigger->setText(QStringLiteral("01 03"));
        c.txtReplyBytes->setText(QStringLiteral("AA 55"));
        c.txtSoundBytes->setText(QStringLiteral("01 02"));
        for (QCheckBox* tool : {c.Check5, c.Check4, c.Check16, c.Check12, c.Check13})
            if (!tool->isChecked())
                tool->click();
        // One graph trace and one board follow the fourth and fifth bytes.
        for (Com_bo* list : {c.Com_bo9, c.Com_bo10, c.Com_bo11})
            if (list->ListCount() == 0)
                for (const QString& entry : bytePositionEntries())
                    list->AddItem(entry);
        c.Com_bo9->setText(QStringLiteral("4"));
        VirtualBoardRows& rows = form.areas().port2Tools->boardRows();
        // Position lists are filled only when empty, so entries are not added twice.
        if (rows.com_but[0]->ListCount() == 0)
            rows.fillPositionLists();
        if (!rows.vits[0]->isChecked())
            rows.vits[0]->click();
        rows.h_buts[0][1]->click();
        rows.com_but[0]->setListIndex(3);
        rows.com_but[1]->setListIndex(4);
    }
    if (o.serveList && !port1)
        c.Option1[1]->click();
    Com_bo& list = port1 ? *c.Combo1 : *c.Com_bo2;
    ButSam& connect = port1 ? *c.ssxpbut1 : *c.ButSam2;
    const QString name = port1 ? QStringLiteral("COM1") : QStringLiteral("COM2");
    // The name is added only to an empty list, then chosen; success is the button taking its open
    // caption within 3 s.
    if (list.ListCount() == 0)
        list.AddItem(name);
    list.setText(name);
    QTest::mouseClick(&connect, Qt::LeftButton);
    if (!waitFor([&] { return connect.Caption() == QStringLiteral("Отключить"); }, 3000)) {
        std::fprintf(stderr, "bench: the port did not open through the window\n");
        return 1;
    }
    // Choosing the view shows its badge for a few seconds, and the start checks
    // the macro names once: the window is at rest, and measured idle, after both.
    const WindowAreas& areas = form.areas();
    waitFor(
        [&] {
            return !areas.displayMode->timer5().isActive() &&
                   !areas.macros->placeholderTimer().isActive();
        },
        DisplayModeChoice::kBadgeShownMs + 3000);
    // Lines on stdout for the outside probes: the viewport size and font, then the window id in
    // hex and "ready", flushed at once as stdout into a pipe is buffered.
    const TerminalView& terminal = port1 ? *c.txtTerminal : *c.txtTerminal2;
    std::printf("terminal %dx%d font %s %d\n", terminal.viewport()->width(),
                terminal.viewport()->height(), qPrintable(terminal.font().family()),
                terminal.font().pointSize());
    std::printf("window 0x%llx\nready\n", static_cast<unsigned long long>(form.winId()));
    std::fflush(stdout);
    // Without --census the window runs until the process is ended; with it a PaintCensus counts
    // from here, the loop quits after censusSeconds and the counts go to stderr.
    if (o.censusSeconds <= 0)
        return app.exec();
    PaintCensus census;
    QTimer::singleShot(int(o.censusSeconds * 1000), &app, &QApplication::quit);
    const int code = app.exec();
    std::fputs(qPrintable(census.report()), stderr);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    // Taken first, so the time from exec to main and from main to the first paint add up to the
    // start-up figure.
    const std::int64_t mainStart = monotonicNs();
    const double execToMain = msSinceExec();
    const Options options = parseOptions(argc, argv);
    // As the program does.
    LargeBlocks::giveBackWhenFreed();
    // Qt's offscreen platform unless one is set, so the bench needs no display; a set value is
    // kept, as for runs on an X server.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    PtyPair pty1;
    PtyPair pty2;
    PtyPair pty3; // the device behind ser2net
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!pty1.isValid() || !pty2.isValid() || !folder.isValid()) {
        std::fprintf(stderr, "bench: no pseudo-terminal or temporary folder\n");
        return 1;
    }
    const QString portsIni = folder.filePath(QStringLiteral("ports.ini"));
    const bool serving = !options.serveDevice.isEmpty();
    // COM1 and COM2 point at the slaves of pty1 and pty2, or in serve mode the chosen one at the
    // outside device.
    WriteSetting(portsIni, QStringLiteral("Ports"), QStringLiteral("COM1"),
                 serving && options.servePort == 1 ? options.serveDevice : pty1.slavePath());
    WriteSetting(portsIni, QStringLiteral("Ports"), QStringLiteral("COM2"),
                 serving && options.servePort == 2 ? options.serveDevice : pty2.slavePath());
    const MainForm::PortFactory real = realPortFactory(folder.path());
    CountingPort* counting = nullptr;
    // Port 2 is wrapped in a CountingPort whose address is kept in counting while the form owns
    // it; counting stays null until the form asks for port 2.
    const MainForm::PortFactory factory = [&](int index) -> std::unique_ptr<SerialPort> {
        if (index != 2)
            return real(index);
        auto port = std::make_unique<CountingPort>(real(index));
        counting = port.get();
        return port;
    };

    BenchTable table;
    auto form = std::make_unique<MainForm>(folder.path(), factory);
    FirstPaint paint;
    // FirstPaint on the form gives the first paint's time; the wait allows 5 s for both that paint
    // and the deferred start.
    form->installEventFilter(&paint);
    std::int64_t startedAt = 0;
    QObject::connect(form.get(), &MainForm::started, [&] { startedAt = monotonicNs(); });
    form->show();
    waitFor([&] { return form->deferredStartDone() && paint.at != 0; }, 5000);
    form->removeEventFilter(&paint);
    // If started() was not seen but the deferred start is done, its time is taken as now.
    if (startedAt == 0 && form->deferredStartDone())
        startedAt = monotonicNs();
    if (paint.at != 0) {
        // Exec to main plus main to first paint: 40 ms and 120 ms give 160 ms, under the 250 ms
        // target.
        const double shown = execToMain + double(paint.at - mainStart) / 1e6;
        table.add(QStringLiteral("start-up: exec to window shown"),
                  ms(shown) + QStringLiteral(" (exec to main ") + ms(execToMain, 0) +
                      QStringLiteral(", 10 ms steps)"),
                  QStringLiteral("<= 250 ms"), verdict(shown <= 250));
    } else {
        table.notMeasured(QStringLiteral("start-up: exec to window shown"),
                          QStringLiteral("the window was never painted"),
                          QStringLiteral("<= 250 ms"));
    }
    if (startedAt != 0)
        table.add(QStringLiteral("start-up: exec to deferred start done"),
                  ms(execToMain + double(startedAt - mainStart) / 1e6));
    else
        table.notMeasured(QStringLiteral("start-up: exec to deferred start done"),
                          QStringLiteral("started() not seen"));

    // Serve mode ends here; the measurements below need port 2 on pty2.
    if (serving)
        return serve(app, *form, options);

    Bench bench(*form, *counting, pty2, options);
    // The start-up rows go first in the bench's table.
    bench.table = table;
    if (!counting || !bench.openPort2()) {
        std::fprintf(stderr, "bench: port 2 did not open through the window\n");
        std::fputs(qPrintable(bench.table.text()), stdout);
        return 1;
    }
    // --trace-log runs only the log rows and the whole-run peak, then ends.
    if (options.traceLog) {
        bench.traceLogRows();
        bench.table.add(QStringLiteral("peak RSS of the whole run (VmHWM)"),
                        QString::number(wholeRunPeakMB(), 'f', 1) + QStringLiteral(" MB"),
                        QStringLiteral("<= 100 MB"), verdict(wholeRunPeakMB() <= 100));
        form->close();
        std::fputs(qPrintable(bench.table.text()), stdout);
        return 0;
    }
    // --trace runs only the trace runs, --network-soak only the soak; with neither, and without
    // --paced-only and --packet-ends-only, the four ingests run.
    if (options.traceOnly) {
        bench.traceCpu();
    } else if (options.networkSoakOnly) {
        bench.view(1);
        bench.networkSoak(folder.path(), portsIni);
    } else if (!options.pacedOnly && !options.packetEndsOnly) {
        bench.view(0);
        bench.ingest(QStringLiteral("HEX"), false);
        bench.view(1);
        bench.ingest(QStringLiteral("ASCII"), false);
        bench.ingest(QStringLiteral("ASCII no line breaks"), true);
        bench.ingestThroughSer2net(pty3, portsIni);
    }
    // allRuns excludes --trace and --network-soak, whose runs are done by now.
    const bool allRuns = !options.traceOnly && !options.networkSoakOnly;
    if (!options.packetEndsOnly && allRuns) {
        bench.view(1);
        bench.pacedCpu(QStringLiteral("11.5 KB/s ASCII"), 11'520, 8, 0.8);
        bench.pacedCpu(QStringLiteral("200 KB/s ASCII"), 200'000, 5, 0.15);
    }
    bench.view(0);
    if (!options.packetEndsOnly && allRuns) {
        bench.pacedCpu(QStringLiteral("11.5 KB/s HEX"), 11'520, 8, 0.8);
        bench.pacedCpu(QStringLiteral("200 KB/s HEX"), 200'000, 5, 0.15);
        if (options.history)
            bench.longHistory();
    }
    // --packet-ends-only gives the three packet-end figures alone; otherwise, in a full run
    // without --paced-only, the whole-frame and reply figures follow them.
    if (options.packetEndsOnly && !options.traceOnly) {
        bench.packetEnds();
        bench.packetEndsBySilence(false);
        bench.packetEndsBySilence(true);
    } else if (!options.pacedOnly && allRuns) {
        bench.packetEnds();
        bench.packetEndsBySilence(false);
        bench.packetEndsBySilence(true);
        bench.framesKeptWhole();
        bench.replies();
    }
    bench.table.add(QStringLiteral("peak RSS of the whole run (VmHWM)"),
                    QString::number(wholeRunPeakMB(), 'f', 1) + QStringLiteral(" MB"),
                    QStringLiteral("<= 100 MB"), verdict(wholeRunPeakMB() <= 100));
    form->close();

    // The heading goes to stdout after all runs, just before the table.
    std::printf("Varnolt bench, %s, %ld cores (nproc), %.0f MB ingest\n",
                qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)),
                sysconf(_SC_NPROCESSORS_ONLN), options.megabytes);
    std::fputs(qPrintable(bench.table.text()), stdout);
    return 0;
}
