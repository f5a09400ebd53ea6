#pragma once

#include "settings/StoredValue.h"

#include <QString>

#include <functional>
#include <optional>

class Com_bo;
class QCheckBox;
class QRadioButton;

// Stored values applied to the controls as the user's own choices: a control's
// handler runs only where the value really changes.
namespace StoredChoice {

void chooseOption(QRadioButton* option);
void setCheck(QCheckBox* box, bool ticked);

// The option of the group at the stored index.
template <class Group>
void chooseStoredOption(const Group& group, const SettingsFile& settings, const SettingKey& key) {
    chooseOption(group[StoredValue::index(settings, key, int(group.size()))]);
}

void selectStoredEntry(Com_bo* list, const SettingsFile& settings, const SettingKey& key);

// Appends first, first + step, ... up to last.
void fillNumbers(Com_bo* list, int first, int last, int step);

// A stored text used as it is only when it has the form the port expects;
// otherwise the current text stays.
QString storedOr(const SettingsFile& settings, const SettingKey& key, const QString& current,
                 const std::function<bool(const QString&)>& valid);

// The list's text from the stored font size; one the list does not offer falls
// back to the key's default. Returns the size chosen.
std::optional<int> restoreFontSize(Com_bo* list, const SettingsFile& settings,
                                   const SettingKey& key);

} // namespace StoredChoice
