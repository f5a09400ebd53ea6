/*
 * Implements a combo box drawn by hand, with items_ and data_ kept as parallel lists and index_ as
 * the selected row (-1 for none). A ComboPopup shows the list and sends its keys back to
 * keyPressEvent. Clicks on the picked row come back through select. Keys either toggle the list,
 * move the selection or feed a typed-prefix search that can open or close the list. The drop face
 * at the right cycles through ComboFace values on the mouse's path, and WindowActivationWatcher
 * signals switch the frame, text and face colours. select() is the single place that changes the
 * selection and emits Click.
 */
#include "controls/widgets/Com_bo.h"

#include "controls/widgets/ComboPopup.h"
#include "controls/widgets/ItemSearch.h"
#include "controls/widgets/KeyCodes.h"
#include "controls/widgets/WindowActivationWatcher.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

const QColor Com_bo::ActiveFrame(98, 96, 97);
const QColor Com_bo::InactiveFrame(192, 192, 192);

namespace {

// Number of rows that PageUp and PageDown move.
constexpr int PageRows = 8;
const QColor DisabledText(109, 109, 109);

// Returns -1 for anything that is not a character. A nonzero code from controlCharacterCode wins
// first; otherwise Ctrl and Alt combinations and anything other than one printable character are
// rejected.
int characterCode(const QKeyEvent* event) {
    if (const int code = controlCharacterCode(event->key()))
        return code;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return -1;
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return -1;
    return text.at(0).unicode();
}

// Example: Shift+Ctrl gives 1 | 2 = 3.
int shiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

Com_bo::Com_bo(QWidget* parent)
    : QWidget(parent), popup_(new ComboPopup(this)),
      activation_(new WindowActivationWatcher(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFixedHeight(FixedHeight);
    // paintEvent fills the whole rect before drawing, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keys typed while the popup has focus still reach the combo's search and navigation.
    popup_->setKeyHandler([this](QKeyEvent* event) { keyPressEvent(event); });
    // The popup is hidden before select, so select does not also move the row of a popup that is
    // closing.
    connect(popup_, &ComboPopup::Picked, this, [this](int row) {
        ShowDropDown(false);
        select(row);
    });
    connect(activation_, &WindowActivationWatcher::Activated, this, &Com_bo::windowActivated);
    connect(activation_, &WindowActivationWatcher::Deactivated, this, &Com_bo::windowDeactivated);
}

QString Com_bo::Text() const {
    return index_ >= 0 ? items_.at(index_) : QString();
}

// Selects the first exact match; on no match it returns false and the selection is left as it was.
bool Com_bo::setText(const QString& text) {
    const int index = int(items_.indexOf(text));
    if (index < 0)
        return false;
    select(index);
    return true;
}

// -1 is accepted and clears the selection.
bool Com_bo::setListIndex(int index) {
    if (index < -1 || index >= ListCount())
        return false;
    select(index);
    return true;
}

QString Com_bo::List(int index) const {
    return index >= 0 && index < ListCount() ? items_.at(index) : QString();
}

// Replacing the text of a row emits no Click, even when that row is selected.
bool Com_bo::setList(int index, const QString& text) {
    if (index < 0 || index >= ListCount())
        return false;
    items_[index] = text;
    update();
    return true;
}

qint32 Com_bo::ItemData(int index) const {
    return index >= 0 && index < ListCount() ? data_.at(index) : 0;
}

// Only the stored value changes; data is never drawn, so nothing is repainted.
bool Com_bo::setItemData(int index, qint32 value) {
    if (index < 0 || index >= ListCount())
        return false;
    data_[index] = value;
    return true;
}

void Com_bo::setBackColor(const QColor& colour) {
    backColor_ = colour;
    update();
}

// Apart from returning isEnabled(), this also re-applies the frame colour and face through
// EnCombo.
bool Com_bo::Enabled() {
    const bool enabled = isEnabled();
    EnCombo();
    return enabled;
}

void Com_bo::setListVisible(bool visible) {
    listVisible_ = visible;
    update();
}

// -1 and ListCount() both append. Example: with index_ 2, an insert at 1 moves the selection to 3,
// so the same item stays selected.
bool Com_bo::AddItem(const QString& item, int index) {
    if (index < -1 || index > ListCount())
        return false;
    if (index == -1)
        index = ListCount();
    items_.insert(index, item);
    data_.insert(index, 0);
    // The selection stays on the same item.
    if (index_ >= index)
        ++index_;
    return true;
}

bool Com_bo::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        return false;
    items_.removeAt(index);
    data_.removeAt(index);
    // Removing the selected row clears the selection without emitting Click.
    if (index_ == index)
        index_ = -1;
    else if (index_ > index)
        --index_;
    update();
    return true;
}

void Com_bo::Clear() {
    items_.clear();
    data_.clear();
    index_ = -1;
    // The popup is closed so it cannot show rows that no longer exist.
    ShowDropDown(false);
    update();
}

void Com_bo::Refresh() {
    repaint();
}

void Com_bo::EnCombo() {
    frameColor_ = isEnabled() ? ActiveFrame : InactiveFrame;
    setFace(isEnabled() ? ComboFace::Normal : ComboFace::Disabled);
    update();
}

// Closing is unconditional, but opening is ignored while the list is already open or the widget is
// disabled. Each opening gives the popup a fresh copy of the items and the current row.
void Com_bo::ShowDropDown(bool open) {
    if (!open) {
        popup_->hide();
        return;
    }
    if (popup_->isVisible() || !isEnabled())
        return;
    popup_->setItems(items_, font());
    popup_->setCurrentRow(index_);
    popup_->openBelow(this);
}

bool Com_bo::IsDroppedDown() const {
    return popup_->isVisible();
}

QSize Com_bo::sizeHint() const {
    return {100, FixedHeight};
}

// The popup's highlight is synced even when the index is unchanged, while Click fires only on a
// real change.
void Com_bo::select(int index) {
    if (popup_->isVisible())
        popup_->setCurrentRow(index);
    if (index == index_)
        return;
    index_ = index;
    update();
    Q_EMIT Click();
}

// prefix_ accumulates every typed code, including control codes. When the prefix search finds a
// row, code becomes 0 so the switch opens the list. Otherwise a printable code falls back to a
// first-letter search.
void Com_bo::typeCharacter(int code) {
    prefix_.append(QChar(code));
    const int found = findItemByPrefix(items_, prefix_);
    if (found >= 0) {
        code = 0; // swallowed: the search chose the item
        select(found);
    } else if (code >= 32) {
        const int byLetter = findItemByFirstLetter(items_, index_, QChar(code));
        if (byLetter >= 0)
            select(byLetter);
    }
    switch (code) {
    case 27:
        ShowDropDown(false);
        select(-1);
        prefix_.clear();
        break;
    // The backspace was already appended to prefix_, so chop(2) removes it and one typed
    // character: "ab" followed by backspace leaves "a".
    case 8:
        if (!Text().trimmed().isEmpty()) {
            prefix_.chop(2); // the backspace itself and the character before it
            ShowDropDown(true);
        } else {
            prefix_.clear();
        }
        break;
    // Enter is reported as KeyPress(13), only when the prefix search found nothing.
    case 13:
        prefix_.clear();
        ShowDropDown(false);
        Q_EMIT KeyPress(13);
        break;
    default:
        ShowDropDown(true);
        break;
    }
}

// Returns false for an empty list or a non-navigation key, so the key falls through to the
// character handling. With no selection (-1), Up and Down both land on row 0. Example: 5 rows with
// index 3, PageDown gives min(4, 11) = 4.
bool Com_bo::moveSelection(QKeyEvent* event) {
    const int last = ListCount() - 1;
    if (last < 0)
        return false;
    int target = index_;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        target = qMax(0, index_ - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        target = qMin(last, index_ + 1);
        break;
    case Qt::Key_PageUp:
        target = qMax(0, index_ - PageRows);
        break;
    case Qt::Key_PageDown:
        target = qMin(last, qMax(0, index_) + PageRows);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    default:
        return false;
    }
    select(target);
    return true;
}

void Com_bo::keyPressEvent(QKeyEvent* event) {
    const bool altArrow = (event->modifiers() & Qt::AltModifier) &&
                          (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up);
    if (event->key() == Qt::Key_F4 || altArrow) {
        ShowDropDown(!IsDroppedDown());
        return;
    }
    // Delete only resets the typed prefix; the selection stays.
    if (event->key() == Qt::Key_Delete) {
        prefix_.clear();
        return;
    }
    if (moveSelection(event))
        return;
    const int code = characterCode(event);
    // Non-character keys go to QWidget's default handling.
    if (code < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    typeCharacter(code);
}

void Com_bo::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases are dropped, so a key held down reports one KeyUp.
    if (!event->isAutoRepeat())
        Q_EMIT KeyUp(event->key(), shiftState(event->modifiers()));
    QWidget::keyReleaseEvent(event);
}

QRect Com_bo::faceRect() const {
    return {width() - ComboFaceWidth, 0, ComboFaceWidth, ComboFaceHeight};
}

ComboFace Com_bo::restingFace() const {
    // Derived from frameColor_, so after windowDeactivated the face returns to Disabled rather
    // than Normal when the pointer leaves.
    return frameColor_ == ActiveFrame ? ComboFace::Normal : ComboFace::Disabled;
}

void Com_bo::setFace(ComboFace face) {
    // Only the face area is repainted, and only when the face really changes.
    if (face == face_)
        return;
    face_ = face;
    update(faceRect());
}

void Com_bo::mouseMoveEvent(QMouseEvent* event) {
    // While pressed, pointer moves leave the face alone, so the pressed look holds until release.
    if (face_ == ComboFace::Pressed)
        return;
    setFace(faceRect().contains(event->position().toPoint()) ? ComboFace::Hover : restingFace());
}

void Com_bo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A press on the face only shows it pressed, and the list opens on release. A press elsewhere
    // toggles the list at once.
    if (faceRect().contains(event->position().toPoint())) {
        setFace(ComboFace::Pressed);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    ShowDropDown(!IsDroppedDown());
}

void Com_bo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || face_ != ComboFace::Pressed)
        return;
    // Releasing outside the face cancels the press: the face returns to Normal and the list stays
    // shut.
    setFace(ComboFace::Normal);
    if (faceRect().contains(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        ShowDropDown(true);
    }
}

void Com_bo::leaveEvent(QEvent* event) {
    // A hover face must not outlive the pointer.
    if (face_ == ComboFace::Hover)
        setFace(restingFace());
    QWidget::leaveEvent(event);
}

void Com_bo::focusInEvent(QFocusEvent* event) {
    // paintEvent highlights the selected text only while focused, so a change of focus needs a
    // repaint.
    update();
    QWidget::focusInEvent(event);
}

void Com_bo::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void Com_bo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Re-applies the frame colour and face on every resize.
    EnCombo();
}

void Com_bo::windowActivated() {
    frameColor_ = ActiveFrame;
    textColor_ = Qt::black;
    setFace(ComboFace::Normal);
    update();
}

void Com_bo::windowDeactivated() {
    frameColor_ = InactiveFrame;
    // The inactive text reuses the inactive frame grey.
    textColor_ = InactiveFrame;
    setFace(ComboFace::Disabled);
    update();
}

void Com_bo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), backColor_);
    painter.setPen(frameColor_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // No text is drawn when ListVisible is off or nothing is selected.
    if (listVisible_ && index_ >= 0) {
        // The text area stays clear of the frame and the face strip on the right.
        QRect textArea(inner.left() + 1, inner.top() + 1, width() - ComboFaceWidth - 4,
                       inner.height() - 2);
        QColor textColour = isEnabled() ? textColor_ : DisabledText;
        // The highlight shows only when focused, enabled and with the list closed.
        if (hasFocus() && !IsDroppedDown() && isEnabled()) {
            painter.fillRect(textArea, palette().color(QPalette::Active, QPalette::Highlight));
            textColour = palette().color(QPalette::Active, QPalette::HighlightedText);
        }
        painter.setFont(font());
        painter.setPen(textColour);
        painter.drawText(textArea.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         items_.at(index_));
    }
    // The face is drawn last, over the frame, at the right edge.
    painter.drawImage(faceRect().topLeft(), comboFaceImage(face_));
}
