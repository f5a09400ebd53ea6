/*
 * Holds a column of option sections above OK and Отмена. openLoaded loads each section and shows
 * the dialog. updateConfirmation keeps OK enabled only while every section is acceptable. confirm
 * applies all the sections after the dialog has been accepted.
 */
#include "serial/widgets/PortOptionsDialog.h"

#include "serial/widgets/PortOptionsSection.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

PortOptionsDialog::PortOptionsDialog(int portNumber, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PortOptionsDialog%1").arg(portNumber));
    setModal(true);
    setWindowTitle(TitleText + QStringLiteral(" ") + QString::number(portNumber));
    auto* layout = new QVBoxLayout(this);
    sectionsLayout_ = new QVBoxLayout;
    layout->addLayout(sectionsLayout_);
    // The stretch keeps the sections at the top and the buttons at the bottom when the dialog
    // grows.
    layout->addStretch();
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &PortOptionsDialog::confirm);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PortOptionsDialog::addSection(PortOptionsSection* section) {
    section->setParent(this);
    sections_.append(section);
    sectionsLayout_->addWidget(section);
    connect(section, &PortOptionsSection::acceptableChanged, this,
            &PortOptionsDialog::updateConfirmation);
    // This is checked at once, because a new section that is not acceptable must disable OK before
    // it emits any signal.
    updateConfirmation();
}

void PortOptionsDialog::openLoaded() {
    for (PortOptionsSection* section : std::as_const(sections_))
        section->load();
    updateConfirmation();
    show();
    raise();
    activateWindow();
    QWidget* first = sections_.isEmpty() ? nullptr : sections_.first()->firstField();
    if (first)
        first->setFocus(Qt::PopupFocusReason);
}

void PortOptionsDialog::confirm() {
    for (PortOptionsSection* section : std::as_const(sections_)) {
        // This is a second check: if any section is unacceptable, none is applied and the dialog
        // stays open.
        if (!section->acceptable())
            return;
    }
    // Hidden first: applying may reopen the port, which lets events run.
    accept();
    for (PortOptionsSection* section : std::as_const(sections_))
        section->apply();
}

void PortOptionsDialog::updateConfirmation() {
    bool acceptable = true;
    for (PortOptionsSection* section : std::as_const(sections_))
        acceptable = acceptable && section->acceptable();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(acceptable);
}
