#include "terminal/widgets/TerminalOptionsSection.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

TerminalOptionsSection::TerminalOptionsSection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pause_ = new QCheckBox(QStringLiteral("Пауза при прокрутке вверх и выделении"), this);
    layout->addRow(pause_);
    history_ = new QSpinBox(this);
    history_->setRange(TerminalOptions::kDefaultHistory, TerminalOptions::kMaxHistory);
    history_->setSingleStep(TerminalOptions::kDefaultHistory);
    history_->setGroupSeparatorShown(true);
    layout->addRow(QStringLiteral("Строк в истории:"), history_);
    load(TerminalOptions{});
}

void TerminalOptionsSection::load(const TerminalOptions& options) {
    pause_->setChecked(options.pauseOnScroll);
    history_->setValue(options.historyLines);
}

TerminalOptions TerminalOptionsSection::options() const {
    return TerminalOptions{.pauseOnScroll = pause_->isChecked(), .historyLines = history_->value()};
}
