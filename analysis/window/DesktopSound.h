#pragma once

#include "analysis/SoundRateLimit.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <atomic>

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

    explicit DesktopSound(QObject* parent = nullptr);
    ~DesktopSound() override;

    void play();

    // Sounds handed to the player so far.
    int started() const { return started_; }

Q_SIGNALS:
    void playRequested();

private:
    QThread thread_;
    SoundPlayer* player_;
    SoundRateLimit limit_{gapMs};
    QElapsedTimer clock_;
    std::atomic<bool> busy_{false};
    int started_ = 0;
};
