#include "controls/widgets/ButSam.h"

#include "controls/widgets/ButSamLayout.h"
#include "controls/widgets/CaptionText.h"
#include "controls/widgets/ColorKey.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

const QColor ButSam::HoverFrameColour(136, 132, 120);

namespace {

const QColor EmbossLight(255, 255, 255);
const QColor EmbossShadow(128, 128, 128);

int buttonCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftCode(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

ButSam::ButSam(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
    PaintState(Up);
}

void ButSam::setAllowDefault(bool allow) {
    m_allowDefault = allow;
    redraw();
}

void ButSam::setAllowFocus(bool allow) {
    m_allowFocus = allow;
    redraw();
}

void ButSam::setButtonForm(int form) {
    m_buttonForm = form;
    redraw();
}

void ButSam::setBackColor(const QColor& colour) {
    m_backColor = colour;
    redraw();
}

void ButSam::setCaption(const QString& caption) {
    m_caption = caption;
    if (const auto key = captionAccessKey(caption))
        grabAccessKey(*key);
    redraw();
}

void ButSam::setCaptionOffsetX(int x) {
    m_captionOffset.setX(x);
    redraw();
}

void ButSam::setCaptionOffsetY(int y) {
    m_captionOffset.setY(y);
    redraw();
}

void ButSam::setForeColor(const QColor& colour) {
    m_foreColor = colour;
    redraw();
}

void ButSam::setHighlightColor(const QColor& colour) {
    m_highlightColor = colour;
    redraw();
}

void ButSam::setHighlightPicture(bool highlight) {
    m_highlightPicture = highlight;
    PaintState(Disabled);
}

void ButSam::setPicture(const QImage& picture) {
    m_picture = picture;
    redraw();
}

void ButSam::setPictureOffsetX(int x) {
    m_pictureOffset.setX(x);
    redraw();
}

void ButSam::setPictureOffsetY(int y) {
    m_pictureOffset.setY(y);
    redraw();
}

void ButSam::setSkinUp(const QImage& skin) {
    m_skinUp = skin;
    redraw();
}

void ButSam::setSkinDown(const QImage& skin) {
    m_skinDown = skin;
    redraw();
}

void ButSam::setSkinOver(const QImage& skin) {
    m_skinOver = skin;
    redraw();
}

void ButSam::setSkinDisabled(const QImage& skin) {
    m_skinDisabled = skin;
    redraw();
}

void ButSam::setSkinFocus(const QImage& skin) {
    m_skinFocus = skin;
    redraw();
}

void ButSam::setTransparentColor(const QColor& colour) {
    m_transparentColor = colour;
    redraw();
}

void ButSam::setButtonStyle(int style) {
    m_buttonStyle = style;
    redraw();
}

void ButSam::setButtonValue(int value) {
    m_buttonValue = value;
    PaintState(value >= Down && value <= Focus ? value : Up);
    m_hoverFrameShown = value == 0;
    update();
}

void ButSam::setDefaultMarked(bool marked) {
    m_defaultMarked = marked;
    redraw();
}

void ButSam::grabAccessKey(QChar key) {
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    m_accessKey = key;
    if (!key.isNull())
        m_shortcutId = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + key));
}

void ButSam::DrawHighlight() {
    invertDottedRect(m_surface, 0, 0, m_surface.width(), m_surface.height());
    repaint();
}

void ButSam::PaintState(int state) {
    // A press that arrives after the pointer has gone is not shown.
    if (state == Down && m_lastHover == Hover::Exited)
        return;
    const bool focus = m_focused || m_defaultMarked;
    if (m_buttonStyle == ToggleStyle) {
        if (m_buttonValue == 0)
            state = Down;
        else if (state != Over)
            state = Up;
    }
    const bool skin = skinLook();
    if (skin) {
        state = applySkin(state, focus);
    } else {
        clearMask();
        m_skinShown = QImage();
    }

    QImage surface(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(m_backColor);
    if (skin) {
        QPainter painter(&surface);
        painter.drawImage(0, 0, m_skinShown);
    } else {
        paintFrame(surface, state, focus);
    }
    paintPicture(surface, state);
    paintCaption(surface, state);
    m_surface = surface;
    update();
}

int ButSam::applySkin(int state, bool focus) {
    m_state = state;
    if (!isEnabled()) {
        state = Disabled;
        m_state = Disabled;
    } else if (state == Up && focus) {
        state = Focus; // drawn as focus, remembered as Up
    }
    const QImage* chosen = &m_skinUp;
    switch (state) {
    case Down:
        chosen = &m_skinDown;
        break;
    case Over:
        chosen = &m_skinOver;
        break;
    case Disabled:
        chosen = &m_skinDisabled;
        break;
    case Focus:
        chosen = &m_skinFocus;
        break;
    default:
        break;
    }
    m_skinShown = chosen->isNull() ? m_skinUp : *chosen;
    if (size() != m_skinShown.size()) {
        // The redraw in progress covers the new size; the resize must not start another.
        m_painting = true;
        resize(m_skinShown.size());
        m_painting = false;
    }
    setMask(opaqueRegion(m_skinShown, m_transparentColor));
    return state;
}

void ButSam::paintFrame(QImage& surface, int state, bool focus) {
    if (state == Up) {
        m_hoverFrameShown = false;
        focus = false;
    } else if (state == Over) {
        m_hoverFrameShown = true;
    }
    if (m_allowFocus && focus)
        invertDottedRect(surface, 4, 4, surface.width() - 4, surface.height() - 4);
    m_state = state;
}

void ButSam::paintPicture(QImage& surface, int& state) {
    if (!isEnabled())
        state = Disabled;
    const QImage* chosen = nullptr;
    switch (state) {
    case Down:
        chosen = &m_pictureDown;
        break;
    case Over:
        chosen = &m_pictureOver;
        break;
    case Disabled:
        chosen = &m_pictureDisabled;
        break;
    case Focus:
        chosen = &m_pictureFocus;
        break;
    default:
        break;
    }
    const QImage& picture = chosen && !chosen->isNull() ? *chosen : m_picture;
    m_pictureRect = QRect();
    if (picture.isNull())
        return;
    const QPoint at = buttonPicturePosition(size(), picture.size(), m_buttonForm == SkinForm,
                                            state == Down, m_pictureOffset);
    m_pictureRect = QRect(at, picture.size());
    if (m_highlightPicture && (state == Down || state == Over))
        paintSilhouette(surface, picture, at, m_highlightColor);
    else
        blitTransparent(surface, picture, at, m_transparentColor);
}

void ButSam::paintCaption(QImage& surface, int state) {
    if (m_caption.isEmpty())
        return;
    const bool highlighted = state == Over || (state == Down && m_lastHover != Hover::Exited);
    const QFontMetrics metrics(font());
    const QString shown = captionShownText(m_caption);
    const QSize text(metrics.horizontalAdvance(shown), metrics.height());
    const QPoint at =
        buttonCaptionPosition(size(), text, m_pictureRect, state == Down, !m_picture.isNull()) +
        m_captionOffset;
    const QRect box(at, QSize(text.width() + metrics.maxWidth(), text.height()));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;

    QPainter painter(&surface);
    painter.setFont(font());
    if (!isEnabled()) {
        // Embossed: a light copy one pixel down and right under a grey one.
        painter.setPen(EmbossLight);
        painter.drawText(box.translated(1, 1), flags, m_caption);
        painter.setPen(EmbossShadow);
    } else {
        painter.setPen(highlighted ? m_highlightColor : m_foreColor);
    }
    painter.drawText(box, flags, m_caption);
}

bool ButSam::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->shortcutId() == m_shortcutId && isEnabled())
            Q_EMIT Click();
        return true;
    }
    return QWidget::event(event);
}

void ButSam::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
    if (m_hoverFrameShown) {
        painter.setPen(HoverFrameColour);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ButSam::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_painting)
        PaintState(Up);
    Q_EMIT Resize();
}

void ButSam::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_buttonValue == 0) {
        m_hoverFrameShown = true;
        update();
    }
}

void ButSam::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled())
            m_state = Up;
        redraw();
    } else if (event->type() == QEvent::FontChange) {
        redraw();
    }
}

void ButSam::notifyHover(Hover hover) {
    if (m_lastHover == hover)
        return;
    m_lastHover = hover;
    if (hover == Hover::Entered)
        Q_EMIT MouseEnter();
    else
        Q_EMIT MouseExit();
}

void ButSam::pointerLeft() {
    if (!m_watching)
        return;
    m_watching = false;
    notifyHover(Hover::Exited);
    if (m_state != Up)
        PaintState(Up);
}

void ButSam::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Edges count as inside; a shaped button is only where its skin is.
    const bool inside = at.x() >= 0 && at.y() >= 0 && at.x() <= width() && at.y() <= height() &&
                        (mask().isEmpty() || mask().contains(at));
    if (!inside) {
        // Only seen while a held button keeps the pointer captured.
        pointerLeft();
        return;
    }
    if (!m_watching) {
        m_watching = true; // the arriving movement changes no look
    } else if (event->buttons() != Qt::NoButton) {
        if (event->buttons() == Qt::LeftButton && m_state != Down)
            PaintState(Down);
    } else if (m_state != Over) {
        PaintState(Over);
    }
    notifyHover(Hover::Entered);
    Q_EMIT MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), at);
}

void ButSam::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_buttonValue = m_state == Down ? 1 : 0;
        PaintState(Down);
    }
    Q_EMIT MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()),
                     event->position().toPoint());
}

void ButSam::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        PaintState(Up);
    Q_EMIT MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), at);
    const bool over = rect().contains(at) && (mask().isEmpty() || mask().contains(at));
    if (event->button() == Qt::LeftButton && over)
        Q_EMIT Click();
}

void ButSam::leaveEvent(QEvent* event) {
    pointerLeft();
    QWidget::leaveEvent(event);
}

void ButSam::focusInEvent(QFocusEvent* event) {
    m_focused = true;
    redraw();
    QWidget::focusInEvent(event);
}

void ButSam::focusOutEvent(QFocusEvent* event) {
    m_focused = false;
    redraw();
    QWidget::focusOutEvent(event);
}

void ButSam::keyPressEvent(QKeyEvent* event) {
    Q_EMIT KeyDown(event->key(), shiftCode(event->modifiers()));
    const QString text = event->text();
    if (text.size() == 1)
        Q_EMIT KeyPress(text.at(0).unicode());
}

void ButSam::keyReleaseEvent(QKeyEvent* event) {
    Q_EMIT KeyUp(event->key(), shiftCode(event->modifiers()));
}
