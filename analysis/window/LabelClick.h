#pragma once

#include <QObject>

#include <functional>

class QLabel;

// A label's click: the left button pressed and released over it. Labels have
// no click of their own; the window's counters reset on one.
class LabelClick : public QObject {
    Q_OBJECT
public:
    LabelClick(QLabel& label, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel& label_;
    std::function<void()> action_;
    bool pressed_ = false;
};
