/*
 * Runs a loopback listener on its own thread. The test's calls become jobs queued under the mutex,
 * and a byte on a self-pipe wakes the thread's poll to run them. Each wake-up runs every queued
 * job and then accepts a pending connection, so the held connections and the mode are only touched
 * by that thread. waitIdle blocks until the queue is empty and no job is running.
 */
#include "support/ScriptedServer.h"

#include <QString>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        // Gives up on any error, such as a peer that has gone; MSG_NOSIGNAL keeps a closed peer
        // from raising SIGPIPE.
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

ScriptedServer::ScriptedServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick, and getsockname reads the chosen port back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // It never reads; a small buffer makes what is sent to it pile up at the
    // sender instead of in the kernel.
    const int smallBuffer = 4096;
    if (listenFd_ >= 0)
        ::setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
    // Any failure here leaves port_ at 0 and no thread running.
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Wakes the poll so the thread sees stop_; held descriptors are closed only after the join,
    // when no job can still use them.
    if (wake_[1] >= 0) [[maybe_unused]]
        const auto n = ::write(wake_[1], "x", 1);
    if (thread_.joinable())
        thread_.join();
    for (const int fd : held_)
        ::close(fd);
    for (const int fd : {listenFd_, wake_[0], wake_[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

QString ScriptedServer::address(bool rfc2217) const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp"))
        .arg(port_);
}

void ScriptedServer::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    [[maybe_unused]] const auto n = ::write(wake_[1], "x", 1);
}

void ScriptedServer::setMode(Mode mode, const QByteArray& words) {
    post([this, mode, words] {
        mode_ = mode;
        words_ = words;
    });
    // Waits, so a connection made after setMode returns is accepted under the new mode.
    waitIdle();
}

void ScriptedServer::send(const QByteArray& bytes) {
    post([this, bytes] {
        for (const int fd : held_)
            writeAll(fd, bytes);
    });
}

void ScriptedServer::dropClients() {
    post([this] {
        for (const int fd : held_)
            ::close(fd);
        held_.clear();
    });
}

void ScriptedServer::waitIdle() {
    std::unique_lock lock(mutex_);
    // busy_ counts too, because a job runs outside the lock after it has left the queue.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ScriptedServer::accept() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    ++connections_;
    if (!words_.isEmpty())
        writeAll(fd, words_);
    if (mode_ == Mode::Refuse)
        ::close(fd);
    else
        held_.push_back(fd);
}

void ScriptedServer::run() {
    for (;;) {
        pollfd fds[] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (fds[1].revents & POLLIN) {
            char buffer[64];
            // The pipe is non-blocking, so this drains every wake byte and stops once it is empty;
            // several posts give one round.
            while (::read(wake_[0], buffer, sizeof buffer) > 0) {
            }
        }
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard lock(mutex_);
                // Checked before each job, so jobs still queued at destruction never run.
                if (stop_)
                    return;
                if (jobs_.empty())
                    break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                busy_ = true;
            }
            job();
            std::lock_guard lock(mutex_);
            busy_ = false;
            if (jobs_.empty())
                idle_.notify_all();
        }
        if (fds[0].revents & POLLIN)
            accept();
    }
}
