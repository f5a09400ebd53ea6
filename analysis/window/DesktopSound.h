#pragma once

#include "analysis/SoundRateLimit.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class SoundPlayer;

// The byte-match signal: the desktop sound theme's bell, played through the
// desktop's sound service. play() returns at once: the sound is started on a
// thread of its own, a request is dropped while one is still being started,
// and at most a few play each second. Without a sound device nothing plays and
// nothing fails.
class DesktopSound : public QObject {
    Q_OBJECT
public:
    static constexpr int gapMs = 250;
    // The longest the end waits for a sound being started: a sound service
    // that hangs must not keep the program, and its single-copy lock, alive.
    static constexpr int exitWaitMs = 500;

    // `bell` plays one sound on the sound thread; without it, the desktop's.
    explicit DesktopSound(QObject* parent = nullptr, std::function<void()> bell = {});
    ~DesktopSound() override;

    void play();

    // Sounds handed to the player so far.
    int started() const { return started_; }

Q_SIGNALS:
    void playRequested();

private:
    // Shared with the player, which may outlive this object on a hung thread.
    std::shared_ptr<std::atomic<bool>> busy_ = std::make_shared<std::atomic<bool>>(false);
    QThread* thread_;
    SoundPlayer* player_;
    SoundRateLimit limit_{gapMs};
    QElapsedTimer clock_;
    int started_ = 0;
};
