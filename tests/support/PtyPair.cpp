/*
 * Opens a pseudo-terminal pair, puts the slave in raw mode and makes the master non-blocking. The
 * helpers that play the device on the master therefore loop with deadlines instead of blocking.
 * The line-format getters read the slave's termios, which the port under test changes by opening
 * the same device.
 */
#include "support/PtyPair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    char name[256] = {};
    // On failure both descriptors stay -1, which isValid reports and every helper treats as
    // closed.
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    termios tio{};
    if (::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    closeMaster();
    if (slave_ >= 0)
        ::close(slave_);
}

speed_t PtyPair::speed() const {
    termios tio{};
    ::tcgetattr(slave_, &tio);
    return ::cfgetospeed(&tio);
}

bool PtyPair::twoStopBits() const {
    termios tio{};
    ::tcgetattr(slave_, &tio);
    return tio.c_cflag & CSTOPB;
}

bool PtyPair::writeMaster(const QByteArray& bytes) {
    qsizetype done = 0;
    QDeadlineTimer deadline(5000);
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EAGAIN && !deadline.hasExpired()) {
            // The slave's input queue is full until the reader catches up.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Any other error, or EAGAIN past the five-second deadline, gives up, possibly after
            // part of the bytes went out.
            return false;
        }
    }
    // Also false when closeMaster ran from the events processed while waiting.
    return master_ >= 0;
}

QByteArray PtyPair::readMaster(int timeoutMs, qsizetype atLeast) {
    QByteArray received;
    QDeadlineTimer deadline(timeoutMs);
    while (master_ >= 0 && received.size() < atLeast) {
        // Events run each round, so a QSerialPort in this process gets to write what the device
        // waits for; the deadline is checked only after a round, so a timeout of 0 still polls
        // once.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pollfd pfd{master_, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, 5);
        if (ready > 0 && (pfd.revents & POLLIN)) {
            char chunk[4096];
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n > 0)
                received.append(chunk, n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                break; // EIO: nothing holds the slave open any more
        } else if (ready > 0) {
            break; // hang-up without data
        }
        if (deadline.hasExpired())
            break;
    }
    return received;
}

void PtyPair::closeMaster() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}
