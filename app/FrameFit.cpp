#include "app/FrameFit.h"

#include <QWidget>

namespace {

// Long enough for a window manager on a busy machine to frame the window;
// without any window manager the frame stays empty and the wait just ends.
constexpr int frameWaitMs = 5000;
constexpr int pollMs = 20;

} // namespace

FrameFit::FrameFit(QWidget& window) : QObject(&window), window_(window) {
    poll_.setInterval(pollMs);
    connect(&poll_, &QTimer::timeout, this, &FrameFit::check);
}

void FrameFit::setTarget(const QRect& outer) {
    target_ = outer;
    window_.move(outer.topLeft());
    window_.resize(outer.size());
}

void FrameFit::start() {
    if (done_ || poll_.isActive())
        return;
    since_.start();
    poll_.start();
    check();
}

void FrameFit::stop() {
    finish();
}

bool FrameFit::pending() const {
    return !done_ && window_.size() == target_.size();
}

void FrameFit::check() {
    const QSize frame = window_.frameGeometry().size() - window_.size();
    if (frame.width() > 0 || frame.height() > 0) {
        window_.resize(target_.size() - frame);
        window_.move(target_.topLeft());
        finish();
    } else if (since_.elapsed() >= frameWaitMs) {
        finish();
    }
}

void FrameFit::finish() {
    poll_.stop();
    done_ = true;
}
