/*
 * Shows a notice label and hides both columns' notices together when the one shared timer fires.
 */
#include "serial/window/SameportNotice.h"

#include <QLabel>

SameportNotice::SameportNotice(QLabel* pct_err_port1, QLabel* pct_err_port2, QObject* parent)
    : QObject(parent), pct_err_port1_(pct_err_port1), pct_err_port2_(pct_err_port2) {
    Timer1.setInterval(ShownMs);
    connect(&Timer1, &QTimer::timeout, this, &SameportNotice::Timer1_Timer);
}

void SameportNotice::show(QLabel* notice) {
    notice->show();
    notice->raise();
    // Not restarting the timer keeps the first notice's deadline for both notices.
    if (!Timer1.isActive())
        Timer1.start();
}

void SameportNotice::Timer1_Timer() {
    pct_err_port1_->hide();
    pct_err_port2_->hide();
    Timer1.stop();
}
