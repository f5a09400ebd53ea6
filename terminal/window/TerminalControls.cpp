#include "terminal/window/TerminalControls.h"

#include "app/Twips.h"
#include "app/WindowContext.h"
#include "controls/widgets/Com_bo.h"
#include "settings/SettingKeys.h"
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

TerminalControls::TerminalControls(WindowContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx) {
    auto& c = ctx.ui;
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
    auto& c = ctx_.ui;
    const bool terminalShown = index == kTextBox;
    c.txtTerminal2->setVisible(terminalShown);
    c.List1->setVisible(!terminalShown);
    c.Check6->setVisible(!terminalShown);
    ctx_.settings.write(Keys::ListViewNum, QString::number(index));
}

void TerminalControls::Check6_Click() {
    const bool keepNewest = ctx_.ui.Check6->isChecked();
    ctx_.ui.List1->setKeepNewestVisible(keepNewest);
    ctx_.settings.write(Keys::ScroolNum, keepNewest ? QStringLiteral("1") : QStringLiteral("0"));
}

void TerminalControls::Combo3_Click() {
    if (const int points = pointSize(*ctx_.ui.Combo3))
        ctx_.ui.txtTerminal->setFontPointSize(points);
}

void TerminalControls::Combo6_Click() {
    if (const int points = pointSize(*ctx_.ui.Combo6)) {
        ctx_.ui.txtTerminal2->setFontPointSize(points);
        ctx_.ui.List1->setFontPointSize(points);
    }
}

void TerminalControls::Both_term_Click() {
    auto& c = ctx_.ui;
    c.Picture8->setVisible(c.Both_term->isChecked());
    // A size change is what runs the window's layout, which shares the width
    // between the two port areas.
    QWidget& form = ctx_.form;
    const double widthTwips = Twips::fromPixels(form.width(), form) + 10;
    form.resize(Twips::toPixels(widthTwips, form), form.height());
}
