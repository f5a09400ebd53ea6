/*
 * Checks that Sleep blocks for the given number of tenths of a second while still running the
 * event loop.
 */
#include "serial/window/Sleep.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

class SleepTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitsAndLetsEventsRun_data();
    void waitsAndLetsEventsRun();
};

void SleepTest::waitsAndLetsEventsRun_data() {
    QTest::addColumn<int>("tenths");
    QTest::newRow("one tenth") << 1;
    QTest::newRow("three tenths") << 3;
}

void SleepTest::waitsAndLetsEventsRun() {
    QFETCH(int, tenths);
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();
    QElapsedTimer clock;
    clock.start();
    Sleep(tenths);
    const qint64 elapsed = clock.elapsed();
    // The measured milliseconds are printed if the wait was too short.
    QVERIFY2(elapsed >= tenths * 100, qPrintable(QString::number(elapsed)));
    // The 10 ms timer can tick only if events run during Sleep; at least two ticks within 100 or
    // 300 ms show that they do.
    QVERIFY(ticks >= 2);
}

QTEST_MAIN(SleepTest)
#include "tst_sleep.moc"
