#pragma once

#include "trace/TraceLine.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A running log of one or both ports: the window's thread hands it what
// crosses the line, a thread of its own cuts it into lines and writes them.
// Handing over only queues the bytes with their time; the writer writes at
// least every kWriteMs. A disk that fails or cannot keep up stops the log, and
// only the log: stopped() is raised once, later, on the thread the writer was
// made on.
class TraceLogWriter : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString folder;
        // File names without extension: "COM3_2026-12-14_02-10-05".
        QString baseName;
        // Port names as lines show them, by source index.
        QList<QByteArray> ports;
        qint64 rolloverBytes = 100LL * 1024 * 1024;
        // Also a file of the received bytes alone, baseName + "_RX.bin".
        bool rawReceived = false;
        // Bytes queued and not yet taken by the writer; more stops the log.
        qsizetype queueLimit = kQueueLimit;
    };

    static constexpr qsizetype kQueueLimit = 32 * 1024 * 1024;
    static constexpr int kWriteMs = 100;
    // The error number of a queue that overflowed (errno values are below).
    static constexpr int kQueueOverflow = 100000;

    explicit TraceLogWriter(Setup setup, QObject* parent = nullptr);
    // Writes what is queued and the run in progress, then closes the files.
    ~TraceLogWriter() override;

    // On the thread the writer was made on. Nothing after a stop.
    void append(int source, TraceLine::Direction direction, const QByteArray& bytes);

    bool isStopped() const { return stopped_.load(std::memory_order_relaxed); }
    // The files written so far; for after the writer has ended or stopped.
    QStringList paths() const;

Q_SIGNALS:
    void stopped(int number, const QString& description);

private:
    struct Chunk {
        qint64 ms;
        int source;
        TraceLine::Direction direction;
        QByteArray bytes;
    };

    void run();
    void stop(int number, const QString& description);

    Setup setup_;
    std::atomic<bool> stopped_{false};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Chunk> queue_;
    qsizetype queuedBytes_ = 0;
    bool quit_ = false;
    QStringList paths_;
    std::thread thread_;
};
