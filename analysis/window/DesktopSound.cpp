#include "analysis/window/DesktopSound.h"

#include <canberra.h>

// Lives on the sound thread: opening the sound service can take a while and
// must never hold up the window.
class SoundPlayer : public QObject {
public:
    explicit SoundPlayer(std::atomic<bool>& busy) : busy_(busy) {}
    ~SoundPlayer() override {
        if (context_)
            ca_context_destroy(context_);
    }

    void playBell() {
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
        busy_ = false;
    }

private:
    std::atomic<bool>& busy_;
    ca_context* context_ = nullptr;
};

DesktopSound::DesktopSound(QObject* parent) : QObject(parent), player_(new SoundPlayer(busy_)) {
    thread_.setObjectName(QStringLiteral("sound"));
    player_->moveToThread(&thread_);
    connect(this, &DesktopSound::playRequested, player_, [p = player_] { p->playBell(); });
    clock_.start();
}

DesktopSound::~DesktopSound() {
    thread_.quit();
    thread_.wait();
    delete player_;
}

void DesktopSound::play() {
    if (busy_ || !limit_.allow(clock_.elapsed()))
        return;
    if (!thread_.isRunning())
        thread_.start(QThread::LowPriority);
    busy_ = true;
    ++started_;
    Q_EMIT playRequested();
}
