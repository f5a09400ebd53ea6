#include "app/FrameFit.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Long enough for a window manager on a busy machine to frame the window;
// without any window manager the frame stays empty and the wait just ends.
constexpr int frameWaitMs = 5000;
// The frame mostly shows with a move of the window (the manager puts it into
// its frame); looks in between, ever further apart, catch a frame that comes
// without one, and a window without a manager wakes only a few times.
constexpr int firstLookMs = 20;

} // namespace

FrameFit::FrameFit(QWidget& window) : QObject(&window), window_(window) {
    poll_.setSingleShot(true);
    connect(&poll_, &QTimer::timeout, this, &FrameFit::check);
}

void FrameFit::setTarget(const QRect& outer) {
    target_ = outer;
    window_.move(outer.topLeft());
    window_.resize(outer.size());
}

void FrameFit::start() {
    if (done_ || since_.isValid())
        return;
    since_.start();
    nextLookMs_ = firstLookMs;
    window_.installEventFilter(this);
    check();
}

void FrameFit::stop() {
    finish();
}

bool FrameFit::pending() const {
    return !done_ && window_.size() == target_.size();
}

bool FrameFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && !done_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        QMetaObject::invokeMethod(this, &FrameFit::check, Qt::QueuedConnection);
    return false;
}

void FrameFit::check() {
    if (done_)
        return;
    const QSize frame = window_.frameGeometry().size() - window_.size();
    if (frame.width() > 0 || frame.height() > 0) {
        window_.resize(target_.size() - frame);
        window_.move(target_.topLeft());
        finish();
        return;
    }
    const qint64 left = frameWaitMs - since_.elapsed();
    if (left <= 0) {
        finish();
        return;
    }
    poll_.start(int(std::min<qint64>(nextLookMs_, left)));
    nextLookMs_ *= 2;
}

void FrameFit::finish() {
    poll_.stop();
    window_.removeEventFilter(this);
    done_ = true;
}
