/*
 * Drives repeated sending on port 2 from a check box, an interval list and a counter label.
 * Com_bo3_Click stores the chosen list index and sets Timer3's interval. Check3_Click resets the
 * count and starts the timer, or stops it. Each timeout runs the port-2 send action. The interval
 * begins at 0, so the timer only starts once a positive interval has been chosen, in whichever
 * order the two controls are used.
 */
#include "transmit/window/CyclicSend.h"

#include "controls/CounterCaption.h"
#include "controls/widgets/Com_bo.h"
#include "settings/SettingsFile.h"
#include "settings/widgets/StoredChoice.h"
#include "transmit/window/SendActions.h"

#include <QCheckBox>
#include <QLabel>

CyclicSend::CyclicSend(const Controls& controls, const SettingsFile& settings, SendActions& send)
    : c_(controls), settings_(settings), send_(send) {
    // Precise and periodic: ticks keep their rhythm and lateness does not add up.
    Timer3.setTimerType(Qt::PreciseTimer);
    Timer3.setInterval(0);
    connect(&Timer3, &QTimer::timeout, this, &CyclicSend::Timer3_Timer);
    connect(c_.Check3, &QCheckBox::toggled, this, &CyclicSend::Check3_Click);
    connect(c_.Com_bo3, &Com_bo::Click, this, &CyclicSend::Com_bo3_Click);
}

void CyclicSend::Check3_Click() {
    if (c_.Check3->isChecked()) {
        c_.lbl_counts->setText(QStringLiteral("0"));
        // Without an interval chosen the cycle never ticks.
        if (Timer3.interval() > 0)
            Timer3.start();
    } else {
        Timer3.stop();
    }
}

void CyclicSend::Com_bo3_Click() {
    const int index = c_.Com_bo3->ListIndex();
    if (index < 0)
        return;
    // The index is stored even when the entry's text is not a usable number.
    settings_.write(Keys::TimeTim3, QString::number(index));
    bool ok = false;
    const int ms = c_.Com_bo3->Text().toInt(&ok);
    if (!ok || ms <= 0)
        return;
    // Only a stopped timer with the switch ticked is started here; a running one just takes the
    // new interval.
    const bool running = Timer3.isActive();
    Timer3.setInterval(ms);
    if (!running && c_.Check3->isChecked())
        Timer3.start();
}

void CyclicSend::Timer3_Timer() {
    // A refused line never left: it is not counted.
    if (send_.port2SendAction() != SendActions::Outcome::Refused)
        c_.lbl_counts->setText(raisedCounterCaption(c_.lbl_counts->text()));
}

void CyclicSend::addRestoreSteps(RestoreTable& table) {
    table.add(RestoreStep::IntervalLists,
              [this] { StoredChoice::fillNumbers(c_.Com_bo3, 100, 1000, 100); });
    table.add(RestoreStep::StoredListEntries,
              [this] { StoredChoice::selectStoredEntry(c_.Com_bo3, settings_, Keys::TimeTim3); });
}
