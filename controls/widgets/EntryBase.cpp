/*
 * Puts a frameless QLineEdit on a white widget of fixed height and passes its events on as
 * signals. The event filter turns a left release inside the box into Click, a double click into
 * DblClick and character keys into KeyPress. A KeyPress handler may drop or replace the character.
 * Text edits are forwarded as Change. A WindowActivationWatcher calls the subclass's
 * windowActivated and windowDeactivated as the holding window gains or loses activation.
 */
#include "controls/widgets/EntryBase.h"

#include "controls/widgets/KeyCodes.h"
#include "controls/widgets/WindowActivationWatcher.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr int TextLeft = 4;
constexpr int TextHeight = 15;
// The horizontal margin QLineEdit draws inside itself on either side.
constexpr int LineEditMargin = 2;

// Escape, Backspace and Enter map to their control codes. Any other key counts only when it types
// exactly one non-null character, and gives that character's UTF-16 code. Otherwise the result is
// -1, and the event reaches the line edit untouched.
int characterCode(const QKeyEvent* event) {
    if (const int code = controlCharacterCode(event->key()))
        return code;
    const QString text = event->text();
    if (text.size() != 1 || text.at(0).isNull())
        return -1;
    return text.at(0).unicode();
}

} // namespace

EntryBase::EntryBase(int textTop, QWidget* parent)
    : QWidget(parent), text_(new QLineEdit(this)), activation_(new WindowActivationWatcher(this)),
      textTop_(textTop) {
    setFixedHeight(FixedHeight);
    // Focus given to this widget goes on to the line edit.
    setFocusProxy(text_);
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, Qt::white);
    setPalette(surface);

    text_->setFrame(false);
    QPalette box = text_->palette();
    // The base is white in every colour group, so a disabled or inactive box does not turn grey.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        box.setColor(group, QPalette::Base, Qt::white);
    text_->setPalette(box);
    setTextColour(Qt::black);
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textChanged, this, &EntryBase::Change);
    connect(activation_, &WindowActivationWatcher::Activated, this, [this] { windowActivated(); });
    connect(activation_, &WindowActivationWatcher::Deactivated, this,
            [this] { windowDeactivated(); });
}

QString EntryBase::Text() const {
    return text_->text();
}

void EntryBase::setText(const QString& text) {
    text_->setText(text);
}

QFont EntryBase::Font1() const {
    return text_->font();
}

void EntryBase::setFont1(const QFont& font) {
    text_->setFont(font);
}

void EntryBase::Refresh() {
    text_->repaint();
}

QSize EntryBase::sizeHint() const {
    return {120, FixedHeight};
}

// Only the Active and Inactive groups are set, so a disabled box keeps the style's disabled text
// colour.
void EntryBase::setTextColour(const QColor& colour) {
    QPalette box = text_->palette();
    box.setColor(QPalette::Active, QPalette::Text, colour);
    box.setColor(QPalette::Inactive, QPalette::Text, colour);
    text_->setPalette(box);
}

void EntryBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Example: a control 120 pixels wide gives textWidth 112, and the box is placed at x 2 with
    // width 116.
    const int textWidth = width() - 2 * TextLeft;
    // Too narrow a control keeps the box's previous width rather than a negative one.
    if (textWidth < 0) {
        text_->setGeometry(text_->x(), textTop_, text_->width(), TextHeight);
        return;
    }
    // QLineEdit keeps a margin of its own beside its text; it lies outside the
    // designed box, so that the text has the whole box, as narrow value
    // fields need.
    text_->setGeometry(TextLeft - LineEditMargin, textTop_, textWidth + 2 * LineEditMargin,
                       TextHeight);
}

bool EntryBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must land inside the box, so a press dragged out and released elsewhere is
        // no Click.
        if (mouse->button() == Qt::LeftButton &&
            text_->rect().contains(mouse->position().toPoint()))
            Q_EMIT Click();
        break;
    }
    case QEvent::MouseButtonDblClick:
        Q_EMIT DblClick();
        break;
    case QEvent::KeyPress:
        return filterKeyPress(static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool EntryBase::filterKeyPress(QKeyEvent* event) {
    const int original = characterCode(event);
    if (original < 0)
        return false;
    // Escape empties the text before KeyPress is emitted, whatever the handler then does with the
    // code.
    if (original == 27)
        text_->setText(QString());
    int code = original;
    Q_EMIT KeyPress(code);
    // If no handler changed the code, returning false lets the line edit handle the original key
    // normally.
    if (code == original)
        return false;
    // A code of 0 sends nothing, and the true below swallows the typed key.
    if (code != 0) {
        // The handler asked for another character in place of the typed one.
        QKeyEvent replaced(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(code)));
        // The filter is off while the substitute key is sent, so that key is not filtered and
        // reported a second time.
        text_->removeEventFilter(this);
        QCoreApplication::sendEvent(text_, &replaced);
        text_->installEventFilter(this);
    }
    return true;
}
