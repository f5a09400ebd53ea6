#pragma once

#include <QByteArray>
#include <QString>

#include <termios.h>

// A pseudo-terminal pair standing in for a serial device: the code under test
// opens slavePath() like a serial port, the test plays the device on the master.
// The slave is held open here too, so that the master never reads EIO while the
// port under test is closed; its line discipline is raw, so bytes pass unchanged.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return master_ >= 0; }
    int masterFd() const { return master_; }
    // The slave held by the pair; its termios show the line format in force.
    int slaveFd() const { return slave_; }
    QString slavePath() const { return slavePath_; }
    // The line format in force on the slave, as the port under test set it.
    speed_t speed() const;
    bool twoStopBits() const;

    // Sends all bytes as the device; false when the master is closed or fails.
    bool writeMaster(const QByteArray& bytes);

    // What the device received: waits up to timeoutMs until at least atLeast
    // bytes have come, running the Qt event loop meanwhile (QSerialPort only
    // writes from it). Returns whatever arrived, possibly nothing.
    QByteArray readMaster(int timeoutMs, qsizetype atLeast = 1);

    // The device goes away: the master closes and the slave side hangs up.
    void closeMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
