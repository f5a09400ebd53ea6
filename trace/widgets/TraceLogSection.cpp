/*
 * Lays out the log options as a form: a check box for on, a folder field with a browse button, a
 * spin box for the file size and a check box for the received-bytes file. load copies
 * TraceLogOptions into the widgets and options builds them back from the widgets, so a caller
 * loads, lets the user edit and reads the result.
 */
#include "trace/widgets/TraceLogSection.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TraceLogSection::TraceLogSection(QWidget* parent) : QWidget(parent) {
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    on_ = new QCheckBox(QStringLiteral("Записывать всё от открытия до закрытия порта"), this);
    layout->addRow(on_);

    auto* folderRow = new QHBoxLayout;
    folder_ = new QLineEdit(this);
    folder_->setPlaceholderText(
        QStringLiteral("папка «%1» у программы").arg(TraceLogOptions::DefaultFolderName));
    browse_ = new QPushButton(QStringLiteral("…"), this);
    folderRow->addWidget(folder_);
    folderRow->addWidget(browse_);
    layout->addRow(QStringLiteral("Папка:"), folderRow);
    connect(browse_, &QPushButton::clicked, this, &TraceLogSection::chooseFolder);

    rollover_ = new QSpinBox(this);
    // The same range read clamps to, so options() never gives a size read would change.
    rollover_->setRange(TraceLogOptions::kMinRolloverMb, TraceLogOptions::kMaxRolloverMb);
    layout->addRow(QStringLiteral("Новый файл после, МБ:"), rollover_);
    raw_ = new QCheckBox(QStringLiteral("Ещё файл только принятых байтов"), this);
    layout->addRow(raw_);
    // Starts at the defaults until a caller loads a port's options.
    load(TraceLogOptions{});
}

void TraceLogSection::chooseFolder() {
    // A cancelled dialog returns an empty string, which leaves the field as it was.
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), folder_->text());
    if (!chosen.isEmpty())
        folder_->setText(chosen);
}

void TraceLogSection::load(const TraceLogOptions& options) {
    on_->setChecked(options.on);
    folder_->setText(options.folder);
    rollover_->setValue(options.rolloverMb);
    raw_->setChecked(options.rawReceived);
}

TraceLogOptions TraceLogSection::options() const {
    return TraceLogOptions{.on = on_->isChecked(),
                           .folder = folder_->text().trimmed(),
                           .rolloverMb = rollover_->value(),
                           .rawReceived = raw_->isChecked()};
}
