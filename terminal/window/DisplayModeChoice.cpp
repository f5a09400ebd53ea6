#include "terminal/window/DisplayModeChoice.h"

#include "app/WindowContext.h"
#include "serial/SerialPort.h"
#include "settings/SettingKeys.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

namespace {

constexpr int kHex = 0;
constexpr int kAscii = 1;

QString viewCode(int index) {
    return index == kAscii ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

DisplayModeChoice::DisplayModeChoice(WindowContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx) {
    Timer5.setInterval(kBadgeShownMs);
    connect(&Timer5, &QTimer::timeout, this, &DisplayModeChoice::Timer5_Timer);
    for (int i : {kHex, kAscii}) {
        // Selecting an option, by the user or by the restore, runs its handler.
        connect(ctx.ui.params[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                params_Click(i);
        });
        connect(ctx.ui.params2[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                params2_Click(i);
        });
    }
}

void DisplayModeChoice::setReconnectPort1(std::function<void()> reconnect) {
    reconnectPort1_ = std::move(reconnect);
}

void DisplayModeChoice::params_Click(int index) {
    auto& s = ctx_.state;
    s.ViewCode1 = viewCode(index);
    s.AsciiView1 = index == kAscii;
    ctx_.ui.Check1->setVisible(s.AsciiView1);
    ctx_.ui.Label9->setText(s.AsciiView1 ? QStringLiteral("ASCII") : QStringLiteral("HEX"));
    ctx_.settings.write(Keys::ParametrsNum, QString::number(index));
    ctx_.settings.write(Keys::ParametrsParam, s.ViewCode1);
    showBadge();
    if (ctx_.MSComm1.portOpen() && reconnectPort1_)
        reconnectPort1_();
}

void DisplayModeChoice::params2_Click(int index) {
    auto& s = ctx_.state;
    s.ViewCode2 = viewCode(index);
    s.AsciiView2 = index == kAscii;
    ctx_.ui.Check2->setVisible(s.AsciiView2);
    ctx_.settings.write(Keys::Parametrs2Num, QString::number(index));
    ctx_.settings.write(Keys::Parametrs2Param, s.ViewCode2);
}

void DisplayModeChoice::showBadge() {
    ctx_.ui.pct_outs->show();
    if (!Timer5.isActive())
        Timer5.start();
}

void DisplayModeChoice::Timer5_Timer() {
    ctx_.ui.pct_outs->hide();
    Timer5.stop();
}
