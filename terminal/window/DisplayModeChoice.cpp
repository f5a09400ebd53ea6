/*
 * Connects each port's two HEX/ASCII radio buttons to the port's view in PortViews, to the
 * viewChanged signal, to the stored settings and to the controls that depend on the choice.
 * Turning a button on runs the port's click handler, both when the user clicks and when a restore
 * step chooses an option. That handler stores the code "0" or "1" and shows the "+CHR(13)" box
 * only for ASCII. For port 1 it also sets the badge caption, shows the badge until Timer5 fires,
 * and calls the reconnect while the port is open. A restore first chooses the stored options and
 * codes, then sets what those options show.
 */
#include "terminal/window/DisplayModeChoice.h"

#include "serial/SerialPort.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/widgets/StoredChoice.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

namespace {

// Indices into params and params2; HEX is first.
constexpr int kHex = 0;
constexpr int kAscii = 1;

// Only these two codes are taken from the settings; any other stored text leaves the current code.
bool isViewCode(const QString& text) {
    return text == QLatin1String("0") || text == QLatin1String("1");
}

QString viewCode(int index) {
    // Any index other than kAscii gives the HEX code.
    return index == kAscii ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

DisplayModeChoice::DisplayModeChoice(const Controls& controls, SerialPort& MSComm1,
                                     const SettingsFile& settings, QObject* parent)
    : QObject(parent), c_(controls), MSComm1_(MSComm1), settings_(settings) {
    Timer5.setInterval(kBadgeShownMs);
    connect(&Timer5, &QTimer::timeout, this, &DisplayModeChoice::Timer5_Timer);
    for (int i : {kHex, kAscii}) {
        // Selecting an option, by the user or by the restore, runs its handler.
        connect(c_.params[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            // The button turned off also sends toggled(false); only the one turned on runs a
            // handler, so each change runs it once.
            if (checked)
                params_Click(i);
        });
        connect(c_.params2[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                params2_Click(i);
        });
    }
}

void DisplayModeChoice::setReconnectPort1(std::function<void()> reconnect) {
    reconnectPort1_ = std::move(reconnect);
}

void DisplayModeChoice::params_Click(int index) {
    PortViews& s = views_;
    s.ViewCode1 = viewCode(index);
    s.AsciiView1 = index == kAscii;
    Q_EMIT viewChanged(1, s.AsciiView1);
    c_.Check1->setVisible(s.AsciiView1);
    c_.Label9->setText(s.AsciiView1 ? QStringLiteral("ASCII") : QStringLiteral("HEX"));
    // Both the option index and the code are stored; the restore reads them separately.
    settings_.write(Keys::ParametrsNum, QString::number(index));
    settings_.write(Keys::ParametrsParam, s.ViewCode1);
    showBadge();
    // Nothing is reopened unless the port is open and a reconnect has been set.
    if (MSComm1_.portOpen() && reconnectPort1_)
        reconnectPort1_();
}

void DisplayModeChoice::params2_Click(int index) {
    PortViews& s = views_;
    s.ViewCode2 = viewCode(index);
    s.AsciiView2 = index == kAscii;
    Q_EMIT viewChanged(2, s.AsciiView2);
    c_.Check2->setVisible(s.AsciiView2);
    settings_.write(Keys::Parametrs2Num, QString::number(index));
    settings_.write(Keys::Parametrs2Param, s.ViewCode2);
}

void DisplayModeChoice::showViewsOfOptions() {
    // Anything other than HEX counts as ASCII, including no option chosen.
    views_.AsciiView1 = !c_.params[kHex]->isChecked();
    views_.AsciiView2 = !c_.params2[kHex]->isChecked();
    Q_EMIT viewChanged(1, views_.AsciiView1);
    Q_EMIT viewChanged(2, views_.AsciiView2);
}

void DisplayModeChoice::showBadge() {
    c_.pct_outs->show();
    // A running timer is not restarted, so that the badge hides kBadgeShownMs after it was first
    // shown.
    if (!Timer5.isActive())
        Timer5.start();
}

void DisplayModeChoice::Timer5_Timer() {
    c_.pct_outs->hide();
    // Stopping it on the first tick makes the badge hide once per showing.
    Timer5.stop();
}

void DisplayModeChoice::addRestoreSteps(RestoreTable& table) {
    using namespace StoredChoice;
    table.add(RestoreStep::DisplayMode, [this] {
        chooseStoredOption(c_.params, settings_, Keys::ParametrsNum);
        chooseStoredOption(c_.params2, settings_, Keys::Parametrs2Num);
        // This runs after the option handlers have written their codes, so a valid stored code
        // replaces the handler's, and an invalid one keeps it.
        views_.ViewCode1 = storedOr(settings_, Keys::ParametrsParam, views_.ViewCode1, isViewCode);
        views_.ViewCode2 = storedOr(settings_, Keys::Parametrs2Param, views_.ViewCode2, isViewCode);
    });
    table.add(RestoreStep::DisplayModeShown, [this] {
        // This sets the caption and the boxes straight from the options, without signals or writes
        // to the settings.
        if (c_.params[kHex]->isChecked()) {
            c_.Check1->hide();
            c_.Label9->setText(QStringLiteral("HEX"));
        } else {
            c_.Label9->setText(QStringLiteral("ASCII"));
            c_.Check1->show();
        }
        c_.Check2->setVisible(!c_.params2[kHex]->isChecked());
    });
}
