/*
 * Marks send-line fields whose text could not be encoded in the code page, and writes one
 * error-log record per distinct refused text. The first refusal of a field saves the field's own
 * palette in marked_, tints its base colour and connects the field's Change signal to unmark. A
 * later refusal only retints and updates the text. A text change or accept both go through unmark,
 * which restores the saved palette, clears the tool tip, disconnects and drops the entry.
 */
#include "transmit/window/RefusedLines.h"

#include "codecs/CodePage.h"
#include "controls/widgets/EntryBase.h"
#include "errorlog/ErrorLog.h"
#include "errorlog/RuntimeFailures.h"

#include <QLineEdit>

namespace {

Failure notInCodePage() {
    return {RuntimeFailures::InvalidArgument,
            QStringLiteral("Text holds characters outside the Windows-1251 code page")};
}

// The first character of the text that the code page lacks, a surrogate pair
// taken whole.
QString firstForeignCharacter(const QString& text) {
    // The loop steps one character at a time and keeps a valid surrogate pair whole, so "a😀"
    // checks "a" and then the two-unit emoji as one string. A lone high surrogate is taken alone,
    // and an all-encodable text gives an empty string.
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        if (!CodePage::canEncode(character))
            return character;
        i += character.size();
    }
    return {};
}

} // namespace

RefusedLines::RefusedLines(const ErrorLog& log, QObject* parent) : QObject(parent), log_(log) {}

QString RefusedLines::reason(const QString& text) {
    return QStringLiteral("Строка не отправлена: символа «%1» нет в кодовой странице "
                          "Windows-1251. Замените его.")
        .arg(firstForeignCharacter(text));
}

void RefusedLines::refuse(EntryBase& field, const QString& text, const ReportingPlace& place) {
    QLineEdit* edit = field.lineEdit();
    auto mark = marked_.find(&field);
    // Only the same text on an already marked field returns early, so a cycle retrying one line
    // logs it once.
    if (mark != marked_.end() && mark->text == text)
        return;
    log_.report(place, notInCodePage());
    if (mark == marked_.end()) {
        // The plain palette is saved only on the first mark, so retinting for a new text starts
        // from the field's own colours and not from the tint.
        mark = marked_.insert(&field, Mark{text, edit->palette()});
        connect(&field, &EntryBase::Change, this, [this, f = &field] { unmark(f); });
    }
    mark->text = text;
    QPalette tinted = mark->plain;
    tinted.setColor(QPalette::Base, RefusedTint);
    edit->setPalette(tinted);
    edit->setToolTip(reason(text));
}

void RefusedLines::accept(EntryBase& field) {
    unmark(&field);
}

bool RefusedLines::isMarked(const EntryBase& field) const {
    return marked_.contains(const_cast<EntryBase*>(&field));
}

void RefusedLines::unmark(EntryBase* field) {
    const auto mark = marked_.constFind(field);
    if (mark == marked_.cend())
        return;
    // This removes every Change connection from this field to this object, the one made at the
    // first mark.
    disconnect(field, &EntryBase::Change, this, nullptr);
    field->lineEdit()->setPalette(mark->plain);
    field->lineEdit()->setToolTip(QString());
    marked_.erase(mark);
}
