/*
 * A button drawn entirely by the widget. PaintState composes the whole look into the off-screen
 * image surface_: background, skin or focus frame, picture and caption. paintEvent only copies
 * that image and adds the hover frame. Setters, focus, enable and font changes, and mouse movement
 * decide the state passed to PaintState, while state_, lastHover_ and watching_ keep what the last
 * press and pointer movement left. Mouse, key and shortcut events emit signals carrying bit codes
 * for buttons and modifiers.
 */
#include "controls/widgets/ButSam.h"

#include "controls/widgets/ButSamLayout.h"
#include "controls/widgets/CaptionText.h"
#include "controls/widgets/ColorKey.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

// The outline that paintEvent draws while hoverFrameShown_ is set.
const QColor ButSam::HoverFrameColour(136, 132, 120);

namespace {

const QColor EmbossLight(255, 255, 255);
const QColor EmbossShadow(128, 128, 128);

// Left is 1, right 2 and middle 4, so left and right held together give 3.
int buttonCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// Shift is 1, Control 2 and Alt 4, so Control with Alt gives 6.
int shiftCode(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

// Tracking delivers moves without a held button, which the Over look needs; the opaque flag holds
// because surface_ covers the whole widget.
ButSam::ButSam(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
    PaintState(Up);
}

void ButSam::setAllowDefault(bool allow) {
    allowDefault_ = allow;
    redraw();
}

void ButSam::setAllowFocus(bool allow) {
    allowFocus_ = allow;
    redraw();
}

void ButSam::setButtonForm(int form) {
    buttonForm_ = form;
    redraw();
}

void ButSam::setBackColor(const QColor& colour) {
    backColor_ = colour;
    redraw();
}

void ButSam::setCaption(const QString& caption) {
    caption_ = caption;
    // The caption's access key, when it has one, becomes a shortcut that event() turns into Click.
    if (const auto key = captionAccessKey(caption))
        grabAccessKey(*key);
    redraw();
}

void ButSam::setCaptionOffsetX(int x) {
    captionOffset_.setX(x);
    redraw();
}

void ButSam::setCaptionOffsetY(int y) {
    captionOffset_.setY(y);
    redraw();
}

void ButSam::setForeColor(const QColor& colour) {
    foreColor_ = colour;
    redraw();
}

void ButSam::setHighlightColor(const QColor& colour) {
    highlightColor_ = colour;
    redraw();
}

void ButSam::setHighlightPicture(bool highlight) {
    highlightPicture_ = highlight;
    PaintState(Disabled);
}

void ButSam::setPicture(const QImage& picture) {
    picture_ = picture;
    redraw();
}

void ButSam::setPictureOffsetX(int x) {
    pictureOffset_.setX(x);
    redraw();
}

void ButSam::setPictureOffsetY(int y) {
    pictureOffset_.setY(y);
    redraw();
}

void ButSam::setSkinUp(const QImage& skin) {
    skinUp_ = skin;
    redraw();
}

void ButSam::setSkinDown(const QImage& skin) {
    skinDown_ = skin;
    redraw();
}

void ButSam::setSkinOver(const QImage& skin) {
    skinOver_ = skin;
    redraw();
}

void ButSam::setSkinDisabled(const QImage& skin) {
    skinDisabled_ = skin;
    redraw();
}

void ButSam::setSkinFocus(const QImage& skin) {
    skinFocus_ = skin;
    redraw();
}

void ButSam::setTransparentColor(const QColor& colour) {
    transparentColor_ = colour;
    redraw();
}

void ButSam::setButtonStyle(int style) {
    buttonStyle_ = style;
    redraw();
}

void ButSam::setButtonValue(int value) {
    buttonValue_ = value;
    // Values from Down through Focus are drawn as such and anything else as Up; the value 0 also
    // turns on the hover frame.
    PaintState(value >= Down && value <= Focus ? value : Up);
    hoverFrameShown_ = value == 0;
    update();
}

void ButSam::setDefaultMarked(bool marked) {
    defaultMarked_ = marked;
    redraw();
}

void ButSam::grabAccessKey(QChar key) {
    // The earlier shortcut is released first, so at most one access key is held; a null key leaves
    // none.
    if (shortcutId_ != 0)
        releaseShortcut(shortcutId_);
    shortcutId_ = 0;
    accessKey_ = key;
    if (!key.isNull())
        shortcutId_ = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + key));
}

// Inverts a dotted rectangle round the whole surface and repaints at once instead of waiting for
// the event loop.
void ButSam::DrawHighlight() {
    invertDottedRect(surface_, 0, 0, surface_.width(), surface_.height());
    repaint();
}

void ButSam::PaintState(int state) {
    // A press that arrives after the pointer has gone is not shown.
    if (state == Down && lastHover_ == Hover::Exited)
        return;
    const bool focus = focused_ || defaultMarked_;
    // A toggle button whose value is 0 is drawn pressed; otherwise only Over survives, and every
    // other state shows Up.
    if (buttonStyle_ == ToggleStyle) {
        if (buttonValue_ == 0)
            state = Down;
        else if (state != Over)
            state = Up;
    }
    const bool skin = skinLook();
    if (skin) {
        state = applySkin(state, focus);
    } else {
        clearMask();
        skinShown_ = QImage();
    }

    // At least one pixel each way, so a zero-sized widget still gets a surface to fill with
    // backColor_.
    QImage surface(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(backColor_);
    if (skin) {
        QPainter painter(&surface);
        painter.drawImage(0, 0, skinShown_);
    } else {
        paintFrame(surface, state, focus);
    }
    // On a disabled button paintPicture turns the state into Disabled, and paintCaption then sees
    // that change.
    paintPicture(surface, state);
    paintCaption(surface, state);
    surface_ = surface;
    update();
}

// state_ keeps the state asked for, or Disabled when the widget is disabled; the returned state is
// the one drawn.
int ButSam::applySkin(int state, bool focus) {
    state_ = state;
    if (!isEnabled()) {
        state = Disabled;
        state_ = Disabled;
    } else if (state == Up && focus) {
        state = Focus; // drawn as focus, remembered as Up
    }
    const QImage* chosen = &skinUp_;
    switch (state) {
    case Down:
        chosen = &skinDown_;
        break;
    case Over:
        chosen = &skinOver_;
        break;
    case Disabled:
        chosen = &skinDisabled_;
        break;
    case Focus:
        chosen = &skinFocus_;
        break;
    default:
        break;
    }
    // A state without its own skin falls back to the Up skin.
    skinShown_ = chosen->isNull() ? skinUp_ : *chosen;
    if (size() != skinShown_.size()) {
        // The redraw in progress covers the new size; the resize must not start another.
        painting_ = true;
        resize(skinShown_.size());
        painting_ = false;
    }
    // The mask confines the widget, its clicks and the inside test of mouseMoveEvent to the region
    // opaqueRegion gives for the skin and the transparent colour.
    setMask(opaqueRegion(skinShown_, transparentColor_));
    return state;
}

void ButSam::paintFrame(QImage& surface, int state, bool focus) {
    // Up hides the hover frame and the focus rectangle, Over shows the frame, and other states
    // leave the frame as it was.
    if (state == Up) {
        hoverFrameShown_ = false;
        focus = false;
    } else if (state == Over) {
        hoverFrameShown_ = true;
    }
    // The dotted rectangle lies 4 pixels inside the edges and appears only when the button may
    // take focus.
    if (allowFocus_ && focus)
        invertDottedRect(surface, 4, 4, surface.width() - 4, surface.height() - 4);
    state_ = state;
}

void ButSam::paintPicture(QImage& surface, int& state) {
    if (!isEnabled())
        state = Disabled;
    const QImage* chosen = nullptr;
    switch (state) {
    case Down:
        chosen = &pictureDown_;
        break;
    case Over:
        chosen = &pictureOver_;
        break;
    case Disabled:
        chosen = &pictureDisabled_;
        break;
    case Focus:
        chosen = &pictureFocus_;
        break;
    default:
        break;
    }
    // A state without its own picture uses picture_, and Up always does.
    const QImage& picture = chosen && !chosen->isNull() ? *chosen : picture_;
    // Reset first, so paintCaption sees an empty rectangle when there is no picture.
    pictureRect_ = QRect();
    if (picture.isNull())
        return;
    const QPoint at = buttonPicturePosition(size(), picture.size(), buttonForm_ == SkinForm,
                                            state == Down, pictureOffset_);
    pictureRect_ = QRect(at, picture.size());
    // With highlightPicture_ set, Down and Over draw the picture as a silhouette in
    // highlightColor_.
    if (highlightPicture_ && (state == Down || state == Over))
        paintSilhouette(surface, picture, at, highlightColor_);
    else
        blitTransparent(surface, picture, at, transparentColor_);
}

void ButSam::paintCaption(QImage& surface, int state) {
    if (caption_.isEmpty())
        return;
    const bool highlighted = state == Over || (state == Down && lastHover_ != Hover::Exited);
    const QFontMetrics metrics(font());
    const QString shown = captionShownText(caption_);
    const QSize text(metrics.horizontalAdvance(shown), metrics.height());
    const QPoint at =
        buttonCaptionPosition(size(), text, pictureRect_, state == Down, !picture_.isNull()) +
        captionOffset_;
    // The box is as wide as the measured text plus the font's widest character.
    const QRect box(at, QSize(text.width() + metrics.maxWidth(), text.height()));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;

    QPainter painter(&surface);
    painter.setFont(font());
    if (!isEnabled()) {
        // Embossed: a light copy one pixel down and right under a grey one.
        painter.setPen(EmbossLight);
        painter.drawText(box.translated(1, 1), flags, caption_);
        painter.setPen(EmbossShadow);
    } else {
        painter.setPen(highlighted ? highlightColor_ : foreColor_);
    }
    painter.drawText(box, flags, caption_);
}

bool ButSam::event(QEvent* event) {
    // A shortcut event is always consumed; it clicks only an enabled button whose own shortcut it
    // is.
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->shortcutId() == shortcutId_ && isEnabled())
            Q_EMIT Click();
        return true;
    }
    return QWidget::event(event);
}

void ButSam::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
    if (hoverFrameShown_) {
        painter.setPen(HoverFrameColour);
        // A one-pixel outline just inside the widget's edge, drawn over surface_.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ButSam::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize made by applySkin is skipped here, because the redraw that made it is still
    // running; any other resize redraws as Up. Resize is emitted either way.
    if (!painting_)
        PaintState(Up);
    Q_EMIT Resize();
}

void ButSam::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A button whose value is 0 shows the hover frame as soon as it appears.
    if (buttonValue_ == 0) {
        hoverFrameShown_ = true;
        update();
    }
}

void ButSam::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Enabling forgets the previous state, so the redraw starts from Up.
        if (isEnabled())
            state_ = Up;
        redraw();
    } else if (event->type() == QEvent::FontChange) {
        redraw();
    }
}

void ButSam::notifyHover(Hover hover) {
    // Repeated notices are dropped, so MouseEnter and MouseExit alternate.
    if (lastHover_ == hover)
        return;
    lastHover_ = hover;
    if (hover == Hover::Entered)
        Q_EMIT MouseEnter();
    else
        Q_EMIT MouseExit();
}

void ButSam::pointerLeft() {
    if (!watching_)
        return;
    // Cleared here, so a leave event after a captured move has already ended the visit does
    // nothing more.
    watching_ = false;
    notifyHover(Hover::Exited);
    if (state_ != Up)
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
    // The first move after arrival only starts watching. Later moves show Down with the left
    // button alone held and Over with no button held; other button combinations change nothing.
    if (!watching_) {
        watching_ = true; // the arriving movement changes no look
    } else if (event->buttons() != Qt::NoButton) {
        if (event->buttons() == Qt::LeftButton && state_ != Down)
            PaintState(Down);
    } else if (state_ != Over) {
        PaintState(Over);
    }
    notifyHover(Hover::Entered);
    Q_EMIT MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), at);
}

void ButSam::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Records whether the button was already drawn Down before this press; the press then
        // draws it Down.
        buttonValue_ = state_ == Down ? 1 : 0;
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
    // Click needs the release inside the widget and, for a shaped button, inside its mask, so
    // dragging off before releasing gives no click.
    const bool over = rect().contains(at) && (mask().isEmpty() || mask().contains(at));
    if (event->button() == Qt::LeftButton && over)
        Q_EMIT Click();
}

void ButSam::leaveEvent(QEvent* event) {
    pointerLeft();
    QWidget::leaveEvent(event);
}

void ButSam::focusInEvent(QFocusEvent* event) {
    focused_ = true;
    redraw();
    QWidget::focusInEvent(event);
}

void ButSam::focusOutEvent(QFocusEvent* event) {
    focused_ = false;
    redraw();
    QWidget::focusOutEvent(event);
}

void ButSam::keyPressEvent(QKeyEvent* event) {
    // KeyDown carries the key code and modifier bits; KeyPress follows only when the key produced
    // exactly one character.
    Q_EMIT KeyDown(event->key(), shiftCode(event->modifiers()));
    const QString text = event->text();
    if (text.size() == 1)
        Q_EMIT KeyPress(text.at(0).unicode());
}

void ButSam::keyReleaseEvent(QKeyEvent* event) {
    Q_EMIT KeyUp(event->key(), shiftCode(event->modifiers()));
}
