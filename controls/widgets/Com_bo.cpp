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

constexpr int PageRows = 8;
const QColor DisabledText(109, 109, 109);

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

int shiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

Com_bo::Com_bo(QWidget* parent)
    : QWidget(parent), m_popup(new ComboPopup(this)),
      m_activation(new WindowActivationWatcher(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFixedHeight(FixedHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_popup->setKeyHandler([this](QKeyEvent* event) { keyPressEvent(event); });
    connect(m_popup, &ComboPopup::Picked, this, [this](int row) {
        ShowDropDown(false);
        select(row);
    });
    connect(m_activation, &WindowActivationWatcher::Activated, this, &Com_bo::windowActivated);
    connect(m_activation, &WindowActivationWatcher::Deactivated, this, &Com_bo::windowDeactivated);
}

QString Com_bo::Text() const {
    return m_index >= 0 ? m_items.at(m_index) : QString();
}

bool Com_bo::setText(const QString& text) {
    const int index = int(m_items.indexOf(text));
    if (index < 0)
        return false;
    select(index);
    return true;
}

bool Com_bo::setListIndex(int index) {
    if (index < -1 || index >= ListCount())
        return false;
    select(index);
    return true;
}

QString Com_bo::List(int index) const {
    return index >= 0 && index < ListCount() ? m_items.at(index) : QString();
}

bool Com_bo::setList(int index, const QString& text) {
    if (index < 0 || index >= ListCount())
        return false;
    m_items[index] = text;
    update();
    return true;
}

qint32 Com_bo::ItemData(int index) const {
    return index >= 0 && index < ListCount() ? m_data.at(index) : 0;
}

bool Com_bo::setItemData(int index, qint32 value) {
    if (index < 0 || index >= ListCount())
        return false;
    m_data[index] = value;
    return true;
}

void Com_bo::setBackColor(const QColor& colour) {
    m_backColor = colour;
    update();
}

bool Com_bo::Enabled() {
    const bool enabled = isEnabled();
    EnCombo();
    return enabled;
}

void Com_bo::setListVisible(bool visible) {
    m_listVisible = visible;
    update();
}

bool Com_bo::AddItem(const QString& item, int index) {
    if (index < -1 || index > ListCount())
        return false;
    if (index == -1)
        index = ListCount();
    m_items.insert(index, item);
    m_data.insert(index, 0);
    // The selection stays on the same item.
    if (m_index >= index)
        ++m_index;
    return true;
}

bool Com_bo::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        return false;
    m_items.removeAt(index);
    m_data.removeAt(index);
    if (m_index == index)
        m_index = -1;
    else if (m_index > index)
        --m_index;
    update();
    return true;
}

void Com_bo::Clear() {
    m_items.clear();
    m_data.clear();
    m_index = -1;
    ShowDropDown(false);
    update();
}

void Com_bo::Refresh() {
    repaint();
}

void Com_bo::EnCombo() {
    m_frameColor = isEnabled() ? ActiveFrame : InactiveFrame;
    setFace(isEnabled() ? ComboFace::Normal : ComboFace::Disabled);
    update();
}

void Com_bo::ShowDropDown(bool open) {
    if (!open) {
        m_popup->hide();
        return;
    }
    if (m_popup->isVisible() || !isEnabled())
        return;
    m_popup->setItems(m_items, font());
    m_popup->setCurrentRow(m_index);
    m_popup->openBelow(this);
}

bool Com_bo::IsDroppedDown() const {
    return m_popup->isVisible();
}

QSize Com_bo::sizeHint() const {
    return {100, FixedHeight};
}

void Com_bo::select(int index) {
    if (m_popup->isVisible())
        m_popup->setCurrentRow(index);
    if (index == m_index)
        return;
    m_index = index;
    update();
    Q_EMIT Click();
}

void Com_bo::typeCharacter(int code) {
    m_prefix.append(QChar(code));
    const int found = findItemByPrefix(m_items, m_prefix);
    if (found >= 0) {
        code = 0; // swallowed: the search chose the item
        select(found);
    } else if (code >= 32) {
        const int byLetter = findItemByFirstLetter(m_items, m_index, QChar(code));
        if (byLetter >= 0)
            select(byLetter);
    }
    switch (code) {
    case 27:
        ShowDropDown(false);
        select(-1);
        m_prefix.clear();
        break;
    case 8:
        if (!Text().trimmed().isEmpty()) {
            m_prefix.chop(2); // the backspace itself and the character before it
            ShowDropDown(true);
        } else {
            m_prefix.clear();
        }
        break;
    case 13:
        m_prefix.clear();
        ShowDropDown(false);
        Q_EMIT KeyPress(13);
        break;
    default:
        ShowDropDown(true);
        break;
    }
}

bool Com_bo::moveSelection(QKeyEvent* event) {
    const int last = ListCount() - 1;
    if (last < 0)
        return false;
    int target = m_index;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        target = qMax(0, m_index - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        target = qMin(last, m_index + 1);
        break;
    case Qt::Key_PageUp:
        target = qMax(0, m_index - PageRows);
        break;
    case Qt::Key_PageDown:
        target = qMin(last, qMax(0, m_index) + PageRows);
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
    if (event->key() == Qt::Key_Delete) {
        m_prefix.clear();
        return;
    }
    if (moveSelection(event))
        return;
    const int code = characterCode(event);
    if (code < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    typeCharacter(code);
}

void Com_bo::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        Q_EMIT KeyUp(event->key(), shiftState(event->modifiers()));
    QWidget::keyReleaseEvent(event);
}

QRect Com_bo::faceRect() const {
    return {width() - ComboFaceWidth, 0, ComboFaceWidth, ComboFaceHeight};
}

ComboFace Com_bo::restingFace() const {
    return m_frameColor == ActiveFrame ? ComboFace::Normal : ComboFace::Disabled;
}

void Com_bo::setFace(ComboFace face) {
    if (face == m_face)
        return;
    m_face = face;
    update(faceRect());
}

void Com_bo::mouseMoveEvent(QMouseEvent* event) {
    if (m_face == ComboFace::Pressed)
        return;
    setFace(faceRect().contains(event->position().toPoint()) ? ComboFace::Hover : restingFace());
}

void Com_bo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (faceRect().contains(event->position().toPoint())) {
        setFace(ComboFace::Pressed);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    ShowDropDown(!IsDroppedDown());
}

void Com_bo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_face != ComboFace::Pressed)
        return;
    setFace(ComboFace::Normal);
    if (faceRect().contains(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        ShowDropDown(true);
    }
}

void Com_bo::leaveEvent(QEvent* event) {
    // A hover face must not outlive the pointer.
    if (m_face == ComboFace::Hover)
        setFace(restingFace());
    QWidget::leaveEvent(event);
}

void Com_bo::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void Com_bo::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void Com_bo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    EnCombo();
}

void Com_bo::windowActivated() {
    m_frameColor = ActiveFrame;
    m_textColor = Qt::black;
    setFace(ComboFace::Normal);
    update();
}

void Com_bo::windowDeactivated() {
    m_frameColor = InactiveFrame;
    m_textColor = InactiveFrame;
    setFace(ComboFace::Disabled);
    update();
}

void Com_bo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), m_backColor);
    painter.setPen(m_frameColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    if (m_listVisible && m_index >= 0) {
        QRect textArea(inner.left() + 1, inner.top() + 1, width() - ComboFaceWidth - 4,
                       inner.height() - 2);
        QColor textColour = isEnabled() ? m_textColor : DisabledText;
        if (hasFocus() && !IsDroppedDown() && isEnabled()) {
            painter.fillRect(textArea, palette().color(QPalette::Active, QPalette::Highlight));
            textColour = palette().color(QPalette::Active, QPalette::HighlightedText);
        }
        painter.setFont(font());
        painter.setPen(textColour);
        painter.drawText(textArea.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_items.at(m_index));
    }
    painter.drawImage(faceRect().topLeft(), comboFaceImage(m_face));
}
