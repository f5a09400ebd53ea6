#include "serial/window/Sleep.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

void Sleep(int tenths) {
    QElapsedTimer clock;
    clock.start();
    const qint64 span = qint64(tenths) * 100;
    // A nested loop that waits for events instead of spinning on the clock; it
    // is left by a timer at the end of the span and the clock is checked again
    // in case it was quit early.
    for (qint64 left = span - clock.elapsed(); left > 0; left = span - clock.elapsed()) {
        QEventLoop loop;
        QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
