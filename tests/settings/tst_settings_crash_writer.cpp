// Writes the crash-test keys generation after generation until it is killed.
//   tst_settings_crash_writer <config.ini> <first generation>
// Prints "started" before the first write and "ready" once the first
// generation is complete.

#include "settings/ProfileFile.h"
#include "tst_settings_crash_values.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qint64 first = QByteArray(argv[2]).toLongLong();
    std::fputs("started\n", stdout);
    std::fflush(stdout);
    // Bounded, and ends when orphaned, so that a test that dies leaves nothing running.
    for (qint64 generation = first; generation < first + 100000; ++generation) {
        for (int k = 0; k < CrashValues::KeyCount; ++k) {
            if (!ProfileFile::write(path, CrashValues::section(k), CrashValues::key(k),
                                    CrashValues::value(generation, k)))
                return 1;
        }
        if (generation == first) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
        if (getppid() == 1)
            return 0;
    }
    return 0;
}
