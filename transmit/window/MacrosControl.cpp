/*
 * Handles the macro rows, each with a content field, a send button and a name field. Sending
 * upper-cases the content, copies it into port 1's line and hands it to Get_COM. Name fields show
 * a grey "TEXT" placeholder when empty: each Timer2 timeout stops the timer and recolours every
 * name, and clicks or edits on a name arm it again. Macro contents and names are restored from and
 * saved to the settings file.
 */
#include "transmit/window/MacrosControl.h"

#include "codecs/CodePage.h"
#include "codecs/HexCodec.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/EntryField.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "transmit/window/SendActions.h"

#include <QLineEdit>

namespace {

const QString placeholder = QStringLiteral("TEXT");
const QColor placeholderColour(192, 192, 192);

} // namespace

MacrosControl::MacrosControl(const Controls& controls, const SettingsFile& settings,
                             SendActions& send)
    : c_(controls), settings_(settings), send_(send) {
    Timer2.setTimerType(Qt::PreciseTimer);
    // The first check waits kInitialCheckInterval; the restore step later changes it to
    // kRunningCheckInterval.
    Timer2.setInterval(kInitialCheckInterval);
    connect(&Timer2, &QTimer::timeout, this, &MacrosControl::Timer2_Timer);
    for (int i = 0; i < kCount; ++i) {
        // Limits each macro's content to kWholeByteFieldLength characters.
        c_.l_macros[i]->lineEdit()->setMaxLength(kWholeByteFieldLength);
        connect(c_.s_macros[i], &ButSam::Click, this, [this, i] { sendMacro(i); });
        connect(c_.U_macros[i], &ColorEntryField::Click, this, [this, i] { nameClicked(i); });
        connect(c_.U_macros[i], &ColorEntryField::Change, this,
                &MacrosControl::armPlaceholderCheck);
    }
    // Started at once, so empty names get the placeholder shortly after construction.
    Timer2.start();
}

void MacrosControl::sendMacro(int i) {
    EntryField& content = *c_.l_macros[i];
    // An empty macro sends nothing and leaves port 1's line as it was.
    if (content.Text().isEmpty())
        return;
    content.setText(CodePage::toUpperKeepingCodePage(content.Text()));
    c_.txt_input->setText(content.Text());
    send_.Get_COM(content);
}

void MacrosControl::nameClicked(int i) {
    ColorEntryField& name = *c_.U_macros[i];
    // Clicking the placeholder clears it to an empty black field; the check armed below restores
    // it if the name is left empty.
    if (name.Text() == placeholder) {
        name.setText(QString());
        name.setForeColor(Qt::black);
    }
    armPlaceholderCheck();
}

void MacrosControl::armPlaceholderCheck() {
    // A running countdown is kept, so the check comes at most one interval
    // after the first arming.
    if (!Timer2.isActive())
        Timer2.start();
}

void MacrosControl::Timer2_Timer() {
    // Stopped first, so each arming gives exactly one check.
    Timer2.stop();
    for (ColorEntryField* name : c_.U_macros) {
        // A name typed as "TEXT" is also greyed, as it cannot be told from the placeholder.
        if (name->Text().isEmpty() || name->Text() == placeholder) {
            name->setText(placeholder);
            name->setForeColor(placeholderColour);
        } else {
            name->setForeColor(Qt::black);
        }
    }
}

void MacrosControl::addRestoreSteps(RestoreTable& table) {
    table.add(RestoreStep::Macros, [this] {
        for (int i = 0; i < kCount; ++i) {
            c_.l_macros[i]->setText(settings_.read(Keys::macroByte(i)));
            c_.U_macros[i]->setText(settings_.read(Keys::macroName(i)));
        }
    });
    table.add(RestoreStep::MacroNameTimer,
              [this] { setPlaceholderCheckInterval(kRunningCheckInterval); });
}

void MacrosControl::addSaveSteps(SaveTable& table) {
    table.add(SaveStep::Macros, [this] {
        for (int i = 0; i < kCount; ++i) {
            settings_.write(Keys::macroByte(i), c_.l_macros[i]->Text());
            // A name showing the placeholder is saved as "TEXT".
            settings_.write(Keys::macroName(i), c_.U_macros[i]->Text());
        }
    });
}
