#pragma once

#include <QObject>
#include <QTimer>

class QLabel;

// " Выбранный COM порт уже открыт", shown in the column of the port whose
// connect button was pressed for a port the other one holds. Timer1 hides both
// notices 2 s after the first one was shown.
class SameportNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int ShownMs = 2000;

    SameportNotice(QLabel* pct_err_port1, QLabel* pct_err_port2, QObject* parent = nullptr);

    // Shows the notice; a running Timer1 keeps its time.
    void show(QLabel* notice);

    const QTimer& timer() const { return Timer1; }

private:
    void Timer1_Timer();

    QLabel* pct_err_port1_;
    QLabel* pct_err_port2_;
    QTimer Timer1;
};
