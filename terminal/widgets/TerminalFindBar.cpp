/*
 * Builds the find bar as one row: a label, the pattern field, step buttons, a status label and a
 * close button. Field edits, button clicks and the keys typed in the field are turned into the
 * patternEdited, findRequested and closeRequested signals. Whoever runs the search reports back
 * through setFound or setBadPattern, and both only set the status label's text.
 */
#include "terminal/widgets/TerminalFindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QToolButton* button(QWidget* parent, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    // Clicking a button does not take focus, so focus stays in the field, where the event filter
    // handles the keys.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TerminalFindBar::TerminalFindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("findBar"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(QStringLiteral("Найти:"), this));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("findField"));
    // Lets eventFilter see Enter, F3 and Escape before the line edit does.
    field_->installEventFilter(this);
    // A stretch of 1 gives the field all of the row's spare width.
    layout->addWidget(field_, 1);
    previous_ = button(this, QStringLiteral("\u25B2"), QStringLiteral("Предыдущее (Shift+F3)"));
    next_ = button(this, QStringLiteral("\u25BC"), QStringLiteral("Следующее (F3)"));
    layout->addWidget(previous_);
    layout->addWidget(next_);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    close_ = button(this, QStringLiteral("\u2715"), QStringLiteral("Закрыть (Esc)"));
    layout->addWidget(close_);
    connect(field_, &QLineEdit::textEdited, this, &TerminalFindBar::patternEdited);
    // The argument is "backwards": true for the previous hit, false for the next.
    connect(previous_, &QToolButton::clicked, this, [this] { Q_EMIT findRequested(true); });
    connect(next_, &QToolButton::clicked, this, [this] { Q_EMIT findRequested(false); });
    connect(close_, &QToolButton::clicked, this, &TerminalFindBar::closeRequested);
}

QString TerminalFindBar::pattern() const {
    return field_->text();
}

void TerminalFindBar::setFound(bool found) {
    // A hit sets an empty status, which clears an earlier "not found" or bad-pattern message.
    status_->setText(found ? QString() : QStringLiteral("Не найдено"));
}

void TerminalFindBar::setBadPattern() {
    status_->setText(QStringLiteral("Нужны байты: 01 03"));
}

QString TerminalFindBar::status() const {
    return status_->text();
}

bool TerminalFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // With Shift, Enter or F3 searches backwards.
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        const int k = key->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_F3 || k == Qt::Key_Escape) {
            // Accepting the shortcut override makes these keys arrive as a KeyPress to the field
            // instead of firing a shortcut; the KeyPress that follows then emits the signal.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (k == Qt::Key_Escape)
                Q_EMIT closeRequested();
            else
                Q_EMIT findRequested(shift);
            // Consumed, so the line edit itself never acts on these keys.
            return true;
        }
    }
    // Other keys, events and watched objects get the base handling.
    return QWidget::eventFilter(watched, event);
}
