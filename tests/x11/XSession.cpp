/*
 * Runs an Xvfb server and the openbox window manager as child processes. start() launches the
 * server first, because openbox and every later X client need the DISPLAY it sets. stop() ends the
 * window manager before the server. Each child runs in its own process group with its output
 * discarded, and is ended group-wide.
 */
#include "XSession.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Generous: the machine may be busy with builds.
constexpr int startDeadlineMs = 60000;

// The parent gets the child's pid, or -1 if fork fails. Clearing close-on-exec keeps keepFd open
// across exec; a failed exec ends the child with 127.
pid_t spawn(const QList<QByteArray>& argv, int keepFd = -1) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // Child: quiet, in its own process group so that one signal ends it all.
    ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (keepFd >= 0)
        ::fcntl(keepFd, F_SETFD, 0);
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Sends SIGTERM, then SIGKILL after 10 s. Setting pid to -1 makes a repeated call do nothing, such
// as the destructor's after stop().
void end(pid_t& pid) {
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    QElapsedTimer t;
    t.start();
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (t.elapsed() > 10000) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        QThread::msleep(20);
    }
    pid = -1;
}

// A true result also means the child has been reaped.
bool exited(pid_t pid) {
    return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

} // namespace

XSession::~XSession() {
    stop();
}

bool XSession::start() {
    return startServer() && startWindowManager();
}

bool XSession::startServer() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = QStringLiteral("pipe failed");
        return false;
    }
    // -displayfd: the server takes the first free display and writes its number.
    server_ = spawn({"Xvfb", "-displayfd", QByteArray::number(fds[1]), "-screen", "0",
                     "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                    fds[1]);
    ::close(fds[1]);
    QByteArray number;
    QElapsedTimer t;
    t.start();
    // Xvfb writes the display number and a newline: "1\n" gives ":1". The parent has closed its
    // write end, so a read of 0 means Xvfb exited.
    while (!number.endsWith('\n') && t.elapsed() < startDeadlineMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            char buffer[16];
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            number.append(buffer, n);
        }
    }
    ::close(fds[0]);
    if (!number.endsWith('\n')) {
        error_ = QStringLiteral("Xvfb did not start (is the package xvfb installed?)");
        end(server_);
        return false;
    }
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    // openbox, the tools and the test's Qt inherit this DISPLAY.
    qputenv("DISPLAY", display_.toLatin1());
    return true;
}

bool XSession::startWindowManager() {
    windowManager_ = spawn({"openbox", "--sm-disable"});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < startDeadlineMs) {
        if (exited(windowManager_)) {
            windowManager_ = -1;
            error_ = QStringLiteral("openbox did not start (is the package openbox installed?)");
            return false;
        }
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        // openbox has taken the screen once the root window carries this property, which xprop
        // prints as a window id.
        if (xprop.waitForFinished(10000) && xprop.readAllStandardOutput().contains("window id"))
            return true;
        QThread::msleep(100);
    }
    error_ = QStringLiteral("openbox did not take the screen in time");
    return false;
}

void XSession::stop() {
    end(windowManager_);
    end(server_);
}
