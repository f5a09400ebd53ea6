/*
 * Watches every event the application delivers, through a filter on qApp kept from construction to
 * destruction, and counts paints, painted area, layout requests and timer events into counts_
 * under a name that nameOf builds. Objects that share a name share one row. report sorts the rows
 * and prints them as tab-separated text; the filter only counts and never stops an event.
 */
#include "bench/PaintCensus.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// The receiver's class and name and those of its named parents, enough to
// tell the window's controls apart.
QString nameOf(QObject* o) {
    // QTimer receivers carry their interval, so timers of different intervals under the same
    // parent get rows of their own.
    QString name = QString::fromLatin1(o->metaObject()->className());
    if (const auto* timer = qobject_cast<QTimer*>(o))
        name += QStringLiteral(" %1 ms").arg(timer->interval());
    if (!o->objectName().isEmpty())
        name += QLatin1Char(' ') + o->objectName();
    // Only the nearest named ancestor is added: a QTimer of 100 ms named blink inside a parent
    // named panel gives "QTimer 100 ms blink in panel".
    for (QObject* p = o->parent(); p; p = p->parent())
        if (!p->objectName().isEmpty()) {
            name += QStringLiteral(" in ") + p->objectName();
            break;
        }
    return name;
}

} // namespace

PaintCensus::PaintCensus() {
    qApp->installEventFilter(this);
}

PaintCensus::~PaintCensus() {
    qApp->removeEventFilter(this);
}

bool PaintCensus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint: {
        Count& c = counts_[nameOf(watched)];
        ++c.paints;
        // Area is the sum of the region's rectangles: one 100 by 20 update counts 2000 pixels.
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
            c.area += std::int64_t(r.width()) * r.height();
        break;
    }
    case QEvent::LayoutRequest:
        ++counts_[nameOf(watched)].layouts;
        break;
    case QEvent::Timer: {
        QString name = nameOf(watched);
        // Timer events of objects that are not QTimers come from their own timers, so the timer id
        // keeps each such timer in a row of its own.
        if (!qobject_cast<QTimer*>(watched))
            name += QStringLiteral(" timer %1").arg(static_cast<QTimerEvent*>(event)->timerId());
        ++counts_[name].timers;
        break;
    }
    default:
        break;
    }
    return false;
}

QString PaintCensus::report() const {
    QList<QString> names = counts_.keys();
    // Ordered by area, then paints, then timers, each descending; layout counts take no part in
    // the order.
    std::sort(names.begin(), names.end(), [this](const QString& a, const QString& b) {
        const Count& x = counts_[a];
        const Count& y = counts_[b];
        return std::tie(x.area, x.paints, x.timers) > std::tie(y.area, y.paints, y.timers);
    });
    QString text = QStringLiteral("paints\tpixels\tlayouts\ttimers\treceiver\n");
    for (const QString& n : names) {
        const Count& c = counts_[n];
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                    .arg(c.paints)
                    .arg(c.area)
                    .arg(c.layouts)
                    .arg(c.timers)
                    .arg(n);
    }
    return text;
}
