#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A TCP server on 127.0.0.1 that plays a misbehaving far side, on a thread of
// its own so that what it sends and when it closes does not wait for the
// test's event loop. Holding, it keeps each connection and sends it a
// greeting; refusing, it sends its words to each new connection and closes it
// at once, as ser2net does when its device is missing or held. It never reads
// what it is sent.
class ScriptedServer {
public:
    enum class Mode { Hold, Refuse };

    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    quint16 port() const { return port_; }
    // "tcp://127.0.0.1:port" or "rfc2217://127.0.0.1:port".
    QString address(bool rfc2217 = false) const;

    // For the connections that come from now on.
    void setMode(Mode mode, const QByteArray& words = {});
    // Sends the bytes to every held connection.
    void send(const QByteArray& bytes);
    // Closes every held connection.
    void dropClients();
    // Returns once everything asked of the server so far is done; the event
    // loop of the caller does not run meanwhile.
    void waitIdle();

    // Connections accepted so far.
    int connections() const { return connections_; }

private:
    void run();
    void post(std::function<void()> job);
    void accept();

    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    quint16 port_ = 0;
    std::atomic<int> connections_{0};

    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;

    // Used on the server's thread only, after the start.
    Mode mode_ = Mode::Hold;
    QByteArray words_;
    std::vector<int> held_;

    std::thread thread_;
};
