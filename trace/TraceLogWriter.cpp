/*
 * Moves a port's bytes from the window's thread to disk through a mutex-guarded queue. append
 * stamps each chunk and queues it; a thread started by the constructor takes the whole queue at
 * least every kWriteMs, or sooner once kWakeBytes are queued, turns it into lines with TraceRuns
 * and writes them to a .log file, and the received bytes alone to an _RX.bin file when asked. A
 * queue overflow or a write failure calls stop, which sets the atomic stop flag and quit_ and
 * queues the stopped signal. The destructor sets quit_ and joins the thread, which first writes
 * the run in progress and closes the files.
 */
#include "trace/TraceLogWriter.h"

#include "trace/TraceFile.h"
#include "trace/TraceRuns.h"

#include <QDateTime>

#include <chrono>

namespace {

// The writer is woken early only for this much, so that a busy line costs it
// a few wake-ups a second and the window's thread no signal per read.
constexpr qsizetype kWakeBytes = 256 * 1024;

} // namespace

TraceLogWriter::TraceLogWriter(Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)) {
    // All members are set by now, so the thread finds the mutex, queue and setup ready.
    thread_ = std::thread([this] { run(); });
}

TraceLogWriter::~TraceLogWriter() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so the writer's wait predicate cannot miss it between its check and
        // its sleep.
        quit_ = true;
    }
    wake_.notify_one();
    // Blocks until run has written the last lines and closed its files, so destroying the writer
    // can wait on the disk.
    thread_.join();
}

QStringList TraceLogWriter::paths() const {
    const std::lock_guard lock(mutex_);
    return paths_;
}

void TraceLogWriter::append(int source, TraceLine::Direction direction, const QByteArray& bytes) {
    if (bytes.isEmpty() || isStopped())
        return;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    bool wake = false;
    bool overflow = false;
    {
        const std::lock_guard lock(mutex_);
        // On overflow the whole queue is dropped, not just the new chunk: with the 32 MB limit,
        // 31.9 MB queued and 200 KB arriving, nothing queued is kept and the log stops.
        if (queuedBytes_ + bytes.size() > setup_.queueLimit) {
            overflow = true;
            queue_.clear();
            queuedBytes_ = 0;
        } else {
            queue_.push_back(Chunk{ms, source, direction, bytes});
            queuedBytes_ += bytes.size();
            // Below kWakeBytes the writer is left to wake on its own timeout.
            wake = queuedBytes_ >= kWakeBytes;
        }
    }
    if (overflow)
        stop(kQueueOverflow,
             QStringLiteral("%1: the disk takes the log slower than the port fills it")
                 .arg(setup_.folder));
    else if (wake)
        wake_.notify_one();
}

// From either thread; the first stop alone is told.
void TraceLogWriter::stop(int number, const QString& description) {
    // exchange returns the old value, so only the first caller goes on; later stops, from either
    // thread, return here.
    if (stopped_.exchange(true))
        return;
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    // Told later, from the event loop: the stop may come in the middle of a
    // port's handler, or on the writer's thread.
    QMetaObject::invokeMethod(
        this, [this, number, description] { Q_EMIT stopped(number, description); },
        Qt::QueuedConnection);
}

void TraceLogWriter::run() {
    TraceFile log(setup_.folder, setup_.baseName, QStringLiteral(".log"), setup_.rolloverBytes,
                  true);
    std::optional<TraceFile> raw;
    if (setup_.rawReceived)
        raw.emplace(setup_.folder, setup_.baseName + QStringLiteral("_RX"), QStringLiteral(".bin"),
                    setup_.rolloverBytes, false);
    // The paths are copied under the mutex so paths() on the other thread sees a whole list;
    // refreshed after the open, after each pass and after the close, since a rollover adds a file.
    const auto keepPaths = [&] {
        QStringList paths = log.paths();
        if (raw)
            paths += raw->paths();
        const std::lock_guard lock(mutex_);
        paths_ = paths;
    };
    // A failed open skips the loop; the failure goes to stop after the close.
    std::optional<Failure> failure = log.open();
    if (!failure && raw)
        failure = raw->open();
    keepPaths();

    TraceRuns runs(setup_.ports);
    std::vector<Chunk> taken;
    QByteArray lines;
    QByteArray received;
    bool quit = false;
    while (!failure && !quit) {
        {
            std::unique_lock lock(mutex_);
            // Returns on kWriteMs timeout or once the predicate holds; the predicate also guards
            // against spurious wake-ups.
            wake_.wait_for(lock, std::chrono::milliseconds(kWriteMs),
                           [this] { return quit_ || queuedBytes_ >= kWakeBytes; });
            // Takes the whole queue at once and leaves queue_ with taken's emptied storage, so the
            // lock is held only for the swap.
            taken.swap(queue_);
            queuedBytes_ = 0;
            // quit is copied so that the pass that sees it still writes what it took and the run
            // in progress, then leaves the loop.
            quit = quit_;
        }
        // A stop leaves what is queued: the disk has failed or lags behind.
        if (isStopped())
            break;
        for (const Chunk& chunk : taken) {
            runs.add(chunk.source, chunk.direction, chunk.ms, chunk.bytes, lines);
            if (raw && chunk.direction == TraceLine::Direction::Received)
                received.append(chunk.bytes);
        }
        taken.clear();
        // At quit the run in progress is written whatever its age; otherwise only once it has gone
        // quiet or been held long enough.
        if (quit)
            runs.end(lines);
        else
            runs.endIfDue(QDateTime::currentMSecsSinceEpoch(), lines);
        // Checked before each write so that lines do not go on into a file that has been removed
        // or moved.
        failure = log.checkInPlace();
        if (!failure && !lines.isEmpty())
            failure = log.write(lines);
        if (!failure && raw && !received.isEmpty())
            failure = raw->write(received);
        lines.clear();
        received.clear();
        keepPaths();
    }
    log.close();
    if (raw)
        raw->close();
    keepPaths();
    // After an overflow stop this call does nothing, since the first stop alone goes on.
    if (failure)
        stop(failure->number, failure->description);
}
