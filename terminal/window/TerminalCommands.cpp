#include "terminal/window/TerminalCommands.h"

#include "app/WindowContext.h"
#include "controls/widgets/ButSam.h"
#include "terminal/CaptureFile.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>

TerminalCommands::TerminalCommands(WindowContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx) {
    auto& c = ctx.ui;
    connect(c.Command2, &ButSam::Click, this, &TerminalCommands::Command2_Click);
    connect(c.ButSam3, &ButSam::Click, this, &TerminalCommands::ButSam3_Click);
    connect(c.Command4, &ButSam::Click, this, [this] { save(*ctx_.ui.txtTerminal); });
    connect(c.ButSam4, &ButSam::Click, this, [this] { save(*ctx_.ui.txtTerminal2); });
    connect(c.Command3, &ButSam::Click, this, [this] { copyToClipboard(*ctx_.ui.txtTerminal); });
    connect(c.ButSam5, &ButSam::Click, this, [this] { copyToClipboard(*ctx_.ui.txtTerminal2); });
}

void TerminalCommands::Command2_Click() {
    ctx_.ui.txtTerminal->clear();
}

void TerminalCommands::ButSam3_Click() {
    ctx_.ui.txtTerminal2->clear();
    ctx_.ui.List1->clear();
}

void TerminalCommands::save(const TerminalView& terminal) {
    const QString text = terminal.text();
    if (text.isEmpty())
        return;
    const auto failure = saveCapture(ctx_.programFolder, text, QDateTime::currentDateTime());
    // The user asked for the file, so a capture that could not be written must
    // not pass unnoticed.
    if (failure)
        QMessageBox::warning(&ctx_.form, QStringLiteral("Сохранить"),
                             QStringLiteral("Файл не сохранён.\n") + failure->description);
}

void TerminalCommands::copyToClipboard(const TerminalView& terminal) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QString text = terminal.text();
    if (!text.isEmpty())
        clipboard->setText(text);
}
