/*
 * Lays out one form control for each TerminalOptions field and maps between the controls and a
 * TerminalOptions value in both directions. load sets the controls from a value, and options
 * builds a value from their current state. The constructor loads a default TerminalOptions, so a
 * new section shows the defaults until load is called.
 */
#include "terminal/widgets/TerminalOptionsSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

TerminalOptionsSection::TerminalOptionsSection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pause_ = new QCheckBox(QStringLiteral("Пауза при прокрутке вверх и выделении"), this);
    layout->addRow(pause_);
    history_ = new QSpinBox(this);
    // The history can't be set below the default, and it changes in steps of the default's size;
    // QSpinBox clamps a loaded value that lies outside this range.
    history_->setRange(TerminalOptions::kDefaultHistory, TerminalOptions::kMaxHistory);
    history_->setSingleStep(TerminalOptions::kDefaultHistory);
    history_->setGroupSeparatorShown(true);
    layout->addRow(QStringLiteral("Строк в истории:"), history_);
    // In the order of TerminalOptions::Stamps.
    stamps_ = new QComboBox(this);
    // The list index is the Stamps value cast to int, so reordering these entries without
    // reordering the enum would make load and options pick the wrong stamps.
    stamps_->addItems({QStringLiteral("нет"), QStringLiteral("время суток (чч:мм:сс.мс)"),
                       QStringLiteral("от предыдущей строки")});
    layout->addRow(QStringLiteral("Метки времени:"), stamps_);
    copyStamps_ = new QCheckBox(QStringLiteral("Копировать и сохранять с метками времени"), this);
    layout->addRow(copyStamps_);
    sent_ = new QCheckBox(QStringLiteral("Показывать отправленное"), this);
    layout->addRow(sent_);
    monitor_ = new QCheckBox(QStringLiteral("Монитор линии: байты порта 2 в этом терминале"), this);
    layout->addRow(monitor_);
    load(TerminalOptions{});
}

void TerminalOptionsSection::load(const TerminalOptions& options) {
    pause_->setChecked(options.pauseOnScroll);
    history_->setValue(options.historyLines);
    stamps_->setCurrentIndex(int(options.stamps));
    sent_->setChecked(options.showSent);
    copyStamps_->setChecked(options.copyStamps);
    monitor_->setChecked(options.lineMonitor);
}

TerminalOptions TerminalOptionsSection::options() const {
    // Designated initializers must follow the declaration order of TerminalOptions' fields.
    return TerminalOptions{.pauseOnScroll = pause_->isChecked(),
                           .historyLines = history_->value(),
                           .stamps = TerminalOptions::Stamps(stamps_->currentIndex()),
                           .showSent = sent_->isChecked(),
                           .copyStamps = copyStamps_->isChecked(),
                           .lineMonitor = monitor_->isChecked()};
}
