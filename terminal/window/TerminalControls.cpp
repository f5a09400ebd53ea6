#include "terminal/window/TerminalControls.h"

#include "controls/widgets/Com_bo.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QCheckBox>
#include <QFrame>
#include <QRadioButton>

namespace {

constexpr int kTextBox = 0;

// The list's text as a point size; 0 when it is none.
int pointSize(const Com_bo& list) {
    bool ok = false;
    const int points = list.Text().toInt(&ok);
    return ok && points > 0 ? points : 0;
}

} // namespace

TerminalControls::TerminalControls(const Controls& controls, const SettingsFile& settings,
                                   std::function<void()> layOutAgain, QObject* parent)
    : QObject(parent), c_(controls), settings_(settings), layOutAgain_(std::move(layOutAgain)) {
    const Controls& c = c_;
    for (int i = 0; i < int(c.Option1.size()); ++i)
        connect(c.Option1[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                Option1_Click(i);
        });
    connect(c.Check6, &QCheckBox::toggled, this, &TerminalControls::Check6_Click);
    connect(c.Combo3, &Com_bo::Click, this, &TerminalControls::Combo3_Click);
    connect(c.Combo6, &Com_bo::Click, this, &TerminalControls::Combo6_Click);
    connect(c.Both_term, &QCheckBox::toggled, this, &TerminalControls::Both_term_Click);
}

void TerminalControls::Option1_Click(int index) {
    const Controls& c = c_;
    const bool terminalShown = index == kTextBox;
    c.txtTerminal2->setVisible(terminalShown);
    c.List1->setVisible(!terminalShown);
    c.Check6->setVisible(!terminalShown);
    settings_.write(Keys::ListViewNum, QString::number(index));
}

void TerminalControls::Check6_Click() {
    const bool keepNewest = c_.Check6->isChecked();
    c_.List1->setKeepNewestVisible(keepNewest);
    settings_.write(Keys::ScroolNum, keepNewest ? QStringLiteral("1") : QStringLiteral("0"));
}

void TerminalControls::Combo3_Click() {
    if (const int points = pointSize(*c_.Combo3))
        c_.txtTerminal->setFontPointSize(points);
}

void TerminalControls::Combo6_Click() {
    if (const int points = pointSize(*c_.Combo6)) {
        c_.txtTerminal2->setFontPointSize(points);
        c_.List1->setFontPointSize(points);
    }
}

void TerminalControls::Both_term_Click() {
    c_.Picture8->setVisible(c_.Both_term->isChecked());
    layOutAgain_();
}
