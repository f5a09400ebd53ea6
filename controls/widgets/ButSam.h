/*
 * Declares a flat QWidget button whose look comes from an int state taken from ButtonState. That
 * look is drawn by private helpers that each take a QImage surface, for the frame, the picture and
 * the caption in turn. The widget uses the skin look when skinLook() holds and the frame look
 * otherwise, with TransparentColor as the key colour for its pictures. The getters and setters
 * form a property set, PaintState, Refresh and ClearHighlight redraw on demand, and input is
 * reported through signals whose button and shift arguments are bit codes rather than Qt enums.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// Flat push button: hover frame and highlighted caption under the pointer,
// pressed shift, optional colour-keyed picture, shaped skins and a latching
// toggle style.
class ButSam : public QWidget {
    Q_OBJECT
public:
    // PaintState and CurrentState pass these values as plain ints; state_ starts at Up.
    enum ButtonState { Down = 0, Up = 1, Over = 2, Disabled = 3, Focus = 4 };
    // Value of buttonForm_ that selects skins; skinLook() also needs a non-null skinUp_.
    static constexpr int SkinForm = 2;
    // Value of buttonStyle_ under which ButtonValue latches, as the comment on ButtonValue
    // describes.
    static constexpr int ToggleStyle = 1;
    static const QColor HoverFrameColour;

    explicit ButSam(QWidget* parent = nullptr);

    bool AllowDefault() const { return allowDefault_; }
    void setAllowDefault(bool allow);
    bool AllowFocus() const { return allowFocus_; }
    void setAllowFocus(bool allow);
    int ButtonForm() const { return buttonForm_; }
    void setButtonForm(int form);
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& colour);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int CaptionOffsetX() const { return captionOffset_.x(); }
    void setCaptionOffsetX(int x);
    int CaptionOffsetY() const { return captionOffset_.y(); }
    void setCaptionOffsetY(int y);
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& colour);
    QColor HighlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& colour);
    bool HighlightPicture() const { return highlightPicture_; }
    void setHighlightPicture(bool highlight);

    // A null image means no picture.
    QImage Picture() const { return picture_; }
    void setPicture(const QImage& picture);
    QImage PictureDisabled() const { return pictureDisabled_; }
    // These inline picture setters only store the image and ask for no repaint, so a change shows
    // at the next paint; Refresh forces one at once.
    void setPictureDisabled(const QImage& picture) { pictureDisabled_ = picture; }
    QImage PictureDown() const { return pictureDown_; }
    void setPictureDown(const QImage& picture) { pictureDown_ = picture; }
    QImage PictureFocus() const { return pictureFocus_; }
    void setPictureFocus(const QImage& picture) { pictureFocus_ = picture; }
    QImage PictureOver() const { return pictureOver_; }
    void setPictureOver(const QImage& picture) { pictureOver_ = picture; }
    int PictureOffsetX() const { return pictureOffset_.x(); }
    void setPictureOffsetX(int x);
    int PictureOffsetY() const { return pictureOffset_.y(); }
    void setPictureOffsetY(int y);

    QImage SkinUp() const { return skinUp_; }
    void setSkinUp(const QImage& skin);
    QImage SkinDown() const { return skinDown_; }
    void setSkinDown(const QImage& skin);
    QImage SkinOver() const { return skinOver_; }
    void setSkinOver(const QImage& skin);
    QImage SkinDisabled() const { return skinDisabled_; }
    void setSkinDisabled(const QImage& skin);
    QImage SkinFocus() const { return skinFocus_; }
    void setSkinFocus(const QImage& skin);
    QColor TransparentColor() const { return transparentColor_; }
    void setTransparentColor(const QColor& colour);

    int ButtonStyle() const { return buttonStyle_; }
    void setButtonStyle(int style);
    // In toggle style 0 is latched down, anything else released.
    int ButtonValue() const { return buttonValue_; }
    void setButtonValue(int value);
    // ToolTipText is only a second name for QWidget's toolTip property.
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text) { setToolTip(text); }

    // The window marks the button as its default one; shown like keyboard focus.
    void setDefaultMarked(bool marked);
    QChar AccessKey() const { return accessKey_; }

    void PaintState(int state);
    // repaint() paints immediately, where update() would queue a paint event.
    void Refresh() { repaint(); }
    void DrawHighlight();
    // Repaints the stored state_ through PaintState, which is exactly what the private redraw()
    // does.
    void ClearHighlight() { PaintState(state_); }

    int CurrentState() const { return state_; }
    bool HoverFrameShown() const { return hoverFrameShown_; }
    // Where the picture of the current state was drawn; null when none.
    QRect PictureRect() const { return pictureRect_; }
    // Fixed hint of 80 by 24 pixels, whatever the caption or picture.
    QSize sizeHint() const override { return {80, 24}; }

Q_SIGNALS:
    void Click();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; position in pixels.
    void MouseDown(int button, int shift, QPoint position);
    void MouseEnter();
    void MouseExit();
    void MouseMove(int button, int shift, QPoint position);
    void MouseUp(int button, int shift, QPoint position);
    void Resize();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // lastHover_ starts at None before any Entered or Exited value is recorded.
    enum class Hover { None, Entered, Exited };

    void redraw() { PaintState(state_); }
    void notifyHover(Hover hover);
    void pointerLeft();
    void grabAccessKey(QChar key);
    // Both parts are needed: with buttonForm_ set to 2 but no skinUp_ image, this is false and the
    // skin images are not used for the look.
    bool skinLook() const { return buttonForm_ == SkinForm && !skinUp_.isNull(); }
    int applySkin(int state, bool focus);
    void paintFrame(QImage& surface, int state, bool focus);
    // state is passed by non-const reference, so this helper can change the state that
    // paintCaption later receives.
    void paintPicture(QImage& surface, int& state);
    void paintCaption(QImage& surface, int state);

    bool allowDefault_ = true;
    bool allowFocus_ = false;
    int buttonForm_ = 0;
    // Default face colour; foreColor_ is used for the caption and highlightColor_ for the
    // highlighted caption.
    QColor backColor_{222, 217, 204};
    QString caption_;
    QPoint captionOffset_;
    QColor foreColor_ = Qt::black;
    QColor highlightColor_{77, 74, 75};
    bool highlightPicture_ = false;
    QImage picture_, pictureDisabled_, pictureDown_, pictureFocus_, pictureOver_;
    QPoint pictureOffset_;
    QImage skinUp_, skinDown_, skinOver_, skinDisabled_, skinFocus_;
    // Key colour for pictures, pure blue by default.
    QColor transparentColor_{0, 0, 255};
    int buttonStyle_ = 0;
    // Starts at 1, so a toggle-style button begins released, since only 0 counts as latched down.
    int buttonValue_ = 1;

    // Current ButtonState as an int; CurrentState() returns it and redraw() repaints it.
    int state_ = Up;
    bool focused_ = false;
    bool defaultMarked_ = false;
    Hover lastHover_ = Hover::None;
    bool watching_ = false;
    bool hoverFrameShown_ = false;
    bool painting_ = false;
    QImage surface_;
    QImage skinShown_;
    QRect pictureRect_;
    QChar accessKey_;
    int shortcutId_ = 0;
};
