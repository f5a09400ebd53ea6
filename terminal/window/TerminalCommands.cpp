/*
 * Handles the clear, save and copy buttons of both ports' terminals, each connected once in the
 * constructor. Clearing port 2 also empties its packet list. Saving writes the terminal's text as
 * a capture in the program folder and warns if that fails. Copying replaces whatever the clipboard
 * held with the terminal's text.
 */
#include "terminal/window/TerminalCommands.h"

#include "controls/widgets/ButSam.h"
#include "terminal/CaptureFile.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>

TerminalCommands::TerminalCommands(const Controls& controls, QWidget& dialogParent,
                                   const QString& programFolder, QObject* parent)
    : QObject(parent), c_(controls), dialogParent_(dialogParent), programFolder_(programFolder) {
    const Controls& c = c_;
    connect(c.Command2, &ButSam::Click, this, &TerminalCommands::Command2_Click);
    connect(c.ButSam3, &ButSam::Click, this, &TerminalCommands::ButSam3_Click);
    connect(c.Command4, &ButSam::Click, this, [this] { save(*c_.txtTerminal); });
    connect(c.ButSam4, &ButSam::Click, this, [this] { save(*c_.txtTerminal2); });
    connect(c.Command3, &ButSam::Click, this, [this] { copyToClipboard(*c_.txtTerminal); });
    connect(c.ButSam5, &ButSam::Click, this, [this] { copyToClipboard(*c_.txtTerminal2); });
}

void TerminalCommands::Command2_Click() {
    c_.txtTerminal->clear();
}

void TerminalCommands::ButSam3_Click() {
    c_.txtTerminal2->clear();
    // Port 2 shows received data either in its terminal or in the packet list, as the view choice
    // sets, so clearing it empties both.
    c_.List1->clear();
}

void TerminalCommands::save(const TerminalView& terminal) {
    const QString text = terminal.text();
    // An empty terminal writes no file and shows no message.
    if (text.isEmpty())
        return;
    const auto failure = saveCapture(programFolder_, text, QDateTime::currentDateTime());
    // The user asked for the file, so a capture that could not be written must
    // not pass unnoticed.
    if (failure)
        QMessageBox::warning(&dialogParent_, QStringLiteral("Сохранить"),
                             QStringLiteral("Файл не сохранён.\n") + failure->description);
}

void TerminalCommands::copyToClipboard(const TerminalView& terminal) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared first, so copying an empty terminal leaves the clipboard empty
    // rather than holding earlier text.
    clipboard->clear();
    const QString text = terminal.text();
    if (!text.isEmpty())
        clipboard->setText(text);
}
