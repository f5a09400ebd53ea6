/*
 * Runs the terminal display controls and keeps each port's terminal options in force. Widget
 * handlers change the views and write the choice to the settings at once. Chosen options pass
 * through applyOptions, which limits the monitor flag to port 1, skips unchanged options, applies
 * them through setInForce and only then writes them. setInForce updates the port's view and emits
 * the signals; restoring uses it directly, so restored values are never written back.
 */
#include "terminal/window/TerminalControls.h"

#include "controls/widgets/Com_bo.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/widgets/StoredChoice.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalOptionsSection.h"
#include "terminal/widgets/TerminalView.h"

#include <QCheckBox>
#include <QFrame>
#include <QRadioButton>

namespace {

// The index of the "Text Box" button in Option1; the other index shows the packet list instead.
constexpr int kTextBox = 0;

// The list's text as a point size; 0 when it is none.
int pointSize(const Com_bo& list) {
    bool ok = false;
    const int points = list.Text().toInt(&ok);
    // For example "12" gives 12, while "", "abc" or "-4" give 0, which callers take as no change
    // to the font.
    return ok && points > 0 ? points : 0;
}

} // namespace

TerminalControls::TerminalControls(const Controls& controls, const SettingsFile& settings,
                                   std::function<void()> layOutAgain, QObject* parent)
    : QObject(parent), c_(controls), settings_(settings), layOutAgain_(std::move(layOutAgain)) {
    const Controls& c = c_;
    for (int i = 0; i < int(c.Option1.size()); ++i)
        connect(c.Option1[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            // toggled fires for the button turned off as well as the one turned on; acting only on
            // the checked one runs Option1_Click once per choice.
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
    // The index is stored as text; the Port2View restore step checks the button at that index and
    // sets the same visibility.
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

TerminalView* TerminalControls::terminal(int port) const {
    return port == 1 ? c_.txtTerminal : c_.txtTerminal2;
}

TerminalOptions TerminalControls::options(int port) const {
    return options_[port == 1 ? 0 : 1];
}

void TerminalControls::setInForce(int port, const TerminalOptions& options) {
    // Port 1's monitor flag before the change, so monitorChanged is sent only when it flips.
    const bool monitorBefore = options_[0].lineMonitor;
    options_[port == 1 ? 0 : 1] = options;
    TerminalView* view = terminal(port);
    view->setPauseOnScroll(options.pauseOnScroll);
    view->setHistoryLines(options.historyLines);
    // The marks column appears when sent lines or the other port's lines are shown.
    view->setGutter(TerminalView::Gutter{.stamps = options.stamps,
                                         .marks = options.showSent || options.lineMonitor,
                                         .monitor = options.lineMonitor});
    view->setCopyWithStamps(options.copyStamps);
    Q_EMIT optionsInForce(port, options);
    // A port-2 call leaves options_[0] untouched, so only a port-1 change can flip the monitor.
    if (port == 1 && options.lineMonitor != monitorBefore)
        Q_EMIT monitorChanged(options.lineMonitor);
}

void TerminalControls::applyOptions(int port, const TerminalOptions& chosen) {
    TerminalOptions options = chosen;
    // Only port 1's terminal can show the other port's bytes.
    options.lineMonitor = options.lineMonitor && port == 1;
    const TerminalOptions before = this->options(port);
    // Unchanged options neither reach the view nor write the settings.
    if (options == before)
        return;
    setInForce(port, options);
    options.write(settings_, port, before);
}

void TerminalControls::loadSection(int port, TerminalOptionsSection& section) const {
    section.load(options(port));
}

void TerminalControls::applySection(int port, const TerminalOptionsSection& section) {
    applyOptions(port, section.options());
}

void TerminalControls::addRestoreSteps(RestoreTable& table) {
    using namespace StoredChoice;
    // Read only: a file without the options keeps lacking them.
    table.add(RestoreStep::CheckBoxes, [this] {
        // setInForce is used here instead of applyOptions, so the restored values reach the views
        // and signals without being written to the settings again.
        for (const int port : {1, 2})
            setInForce(port, TerminalOptions::read(settings_, port));
    });
    table.add(RestoreStep::FontSizeLists, [this] {
        for (Com_bo* list : {c_.Combo3, c_.Combo6})
            for (const char* size : {"8", "10", "12", "14", "16"})
                list->AddItem(QString::fromLatin1(size));
    });
    table.add(RestoreStep::Port2View, [this] {
        chooseStoredOption(c_.Option1, settings_, Keys::ListViewNum);
        // The views follow the checked button directly, as Option1_Click does, without writing the
        // choice again.
        const bool textBox = c_.Option1[kTextBox]->isChecked();
        c_.txtTerminal2->setVisible(textBox);
        c_.List1->setVisible(!textBox);
        c_.Check6->setVisible(!textBox);
    });
    table.add(RestoreStep::CheckBoxes,
              [this] { setCheck(c_.Check6, StoredValue::check(settings_, Keys::ScroolNum)); });
    table.add(RestoreStep::Fonts, [this] {
        // A size is applied only when restoreFontSize returns one; otherwise the terminals keep
        // their current font.
        if (const auto size = restoreFontSize(c_.Combo3, settings_, Keys::FontFontSize))
            c_.txtTerminal->setFontPointSize(*size);
        if (const auto size = restoreFontSize(c_.Combo6, settings_, Keys::Font2FontSize)) {
            c_.txtTerminal2->setFontPointSize(*size);
            c_.List1->setFontPointSize(*size);
        }
    });
}

void TerminalControls::addSaveSteps(SaveTable& table) {
    table.add(SaveStep::Fonts, [this] {
        // The lists' current text is saved as it stands, the same text Combo3_Click and
        // Combo6_Click turn into a point size.
        settings_.write(Keys::FontFontSize, c_.Combo3->Text());
        settings_.write(Keys::Font2FontSize, c_.Combo6->Text());
    });
}
