#include "analysis/window/DesktopSound.h"

#include <canberra.h>

#include <vector>

// Lives on the sound thread: opening the sound service can take a while and
// must never hold up the window.
class SoundPlayer : public QObject {
public:
    SoundPlayer(std::shared_ptr<std::atomic<bool>> busy, std::function<void()> bell)
        : busy_(std::move(busy)), bell_(std::move(bell)) {}
    ~SoundPlayer() override {
        if (context_)
            ca_context_destroy(context_);
    }

    void playBell() {
        if (bell_)
            bell_();
        else
            playDesktopBell();
        *busy_ = false;
    }

private:
    void playDesktopBell() {
        if (!context_ && ca_context_create(&context_) == CA_SUCCESS) {
            ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Varnolt",
                                    CA_PROP_APPLICATION_ID, "varnolt", nullptr);
            ca_context_open(context_);
        }
        if (context_) {
            // Failures (no device, no sound service) are the same as silence.
            ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                            "Byte sequence found", nullptr);
        }
    }

    std::shared_ptr<std::atomic<bool>> busy_;
    std::function<void()> bell_;
    ca_context* context_ = nullptr;
};

namespace {

// A sound thread that did not end in time is left to the end of the process,
// which takes it along; kept here, it is not a leak. The list itself is never
// destroyed: it must still hold them when the process's last checks run.
std::vector<std::pair<QThread*, SoundPlayer*>>& leftBehind() {
    static auto* threads = new std::vector<std::pair<QThread*, SoundPlayer*>>;
    return *threads;
}

} // namespace

DesktopSound::DesktopSound(QObject* parent, std::function<void()> bell)
    : QObject(parent), thread_(new QThread), player_(new SoundPlayer(busy_, std::move(bell))) {
    thread_->setObjectName(QStringLiteral("sound"));
    player_->moveToThread(thread_);
    connect(this, &DesktopSound::playRequested, player_, [p = player_] { p->playBell(); });
    clock_.start();
}

DesktopSound::~DesktopSound() {
    thread_->quit();
    if (!thread_->wait(exitWaitMs)) {
        leftBehind().emplace_back(thread_, player_);
        return;
    }
    delete player_;
    delete thread_;
}

void DesktopSound::play() {
    if (*busy_ || !limit_.allow(clock_.elapsed()))
        return;
    if (!thread_->isRunning())
        thread_->start(QThread::LowPriority);
    *busy_ = true;
    ++started_;
    Q_EMIT playRequested();
}
