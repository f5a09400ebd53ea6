#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>

// Counts, per receiver, the paint events and their painted area, the layout
// requests and the timer events the application delivers: which widgets
// repaint while data arrives, and what ticks while nothing does.
class PaintCensus : public QObject {
public:
    PaintCensus();
    ~PaintCensus() override;
    // The counts so far, most painted area first, as text lines.
    QString report() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Count {
        std::int64_t paints = 0;
        std::int64_t area = 0;
        std::int64_t layouts = 0;
        std::int64_t timers = 0;
    };
    QHash<QString, Count> counts_;
};
