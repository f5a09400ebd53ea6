/*
 * Applies stored settings to radio buttons, check boxes and lists. A control changes only when its
 * state differs, and a click is preferred so its handlers run as if the user chose.
 */
#include "settings/widgets/StoredChoice.h"

#include "controls/widgets/Com_bo.h"

#include <QCheckBox>
#include <QRadioButton>

namespace StoredChoice {

void chooseOption(QRadioButton* option) {
    if (!option || option->isChecked())
        return;
    // click() does nothing on a disabled button, so a disabled one gets its state set directly.
    if (option->isEnabled())
        option->click();
    else
        option->setChecked(true);
}

void setCheck(QCheckBox* box, bool ticked) {
    if (!box || box->isChecked() == ticked)
        return;
    if (box->isEnabled())
        box->click();
    else
        box->setChecked(ticked);
}

void selectStoredEntry(Com_bo* list, const SettingsFile& settings, const SettingKey& key) {
    // The range is the list's count at this call, so entries added later are not considered.
    list->setListIndex(StoredValue::index(settings, key, list->ListCount()));
}

void fillNumbers(Com_bo* list, int first, int last, int step) {
    // Example: 1, 5, 2 adds 1, 3 and 5; a first value above last adds nothing.
    for (int n = first; n <= last; n += step)
        list->AddItem(QString::number(n));
}

QString storedOr(const SettingsFile& settings, const SettingKey& key, const QString& current,
                 const std::function<bool(const QString&)>& valid) {
    const QString stored = settings.read(key);
    return valid(stored) ? stored : current;
}

std::optional<int> restoreFontSize(Com_bo* list, const SettingsFile& settings,
                                   const SettingKey& key) {
    if (!list->setText(settings.read(key)))
        list->setText(QString::fromLatin1(key.defaultValue));
    return StoredValue::wholeNumber(list->Text());
}

} // namespace StoredChoice
