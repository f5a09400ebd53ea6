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
    enum ButtonState { Down = 0, Up = 1, Over = 2, Disabled = 3, Focus = 4 };
    static constexpr int SkinForm = 2;
    static constexpr int ToggleStyle = 1;
    static const QColor HoverFrameColour;

    explicit ButSam(QWidget* parent = nullptr);

    bool AllowDefault() const { return m_allowDefault; }
    void setAllowDefault(bool allow);
    bool AllowFocus() const { return m_allowFocus; }
    void setAllowFocus(bool allow);
    int ButtonForm() const { return m_buttonForm; }
    void setButtonForm(int form);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& colour);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int CaptionOffsetX() const { return m_captionOffset.x(); }
    void setCaptionOffsetX(int x);
    int CaptionOffsetY() const { return m_captionOffset.y(); }
    void setCaptionOffsetY(int y);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& colour);
    QColor HighlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& colour);
    bool HighlightPicture() const { return m_highlightPicture; }
    void setHighlightPicture(bool highlight);

    // A null image means no picture.
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    QImage PictureDisabled() const { return m_pictureDisabled; }
    void setPictureDisabled(const QImage& picture) { m_pictureDisabled = picture; }
    QImage PictureDown() const { return m_pictureDown; }
    void setPictureDown(const QImage& picture) { m_pictureDown = picture; }
    QImage PictureFocus() const { return m_pictureFocus; }
    void setPictureFocus(const QImage& picture) { m_pictureFocus = picture; }
    QImage PictureOver() const { return m_pictureOver; }
    void setPictureOver(const QImage& picture) { m_pictureOver = picture; }
    int PictureOffsetX() const { return m_pictureOffset.x(); }
    void setPictureOffsetX(int x);
    int PictureOffsetY() const { return m_pictureOffset.y(); }
    void setPictureOffsetY(int y);

    QImage SkinUp() const { return m_skinUp; }
    void setSkinUp(const QImage& skin);
    QImage SkinDown() const { return m_skinDown; }
    void setSkinDown(const QImage& skin);
    QImage SkinOver() const { return m_skinOver; }
    void setSkinOver(const QImage& skin);
    QImage SkinDisabled() const { return m_skinDisabled; }
    void setSkinDisabled(const QImage& skin);
    QImage SkinFocus() const { return m_skinFocus; }
    void setSkinFocus(const QImage& skin);
    QColor TransparentColor() const { return m_transparentColor; }
    void setTransparentColor(const QColor& colour);

    int ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(int style);
    // In toggle style 0 is latched down, anything else released.
    int ButtonValue() const { return m_buttonValue; }
    void setButtonValue(int value);
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text) { setToolTip(text); }

    // The window marks the button as its default one; shown like keyboard focus.
    void setDefaultMarked(bool marked);
    QChar AccessKey() const { return m_accessKey; }

    void PaintState(int state);
    void Refresh() { repaint(); }
    void DrawHighlight();
    void ClearHighlight() { PaintState(m_state); }

    int CurrentState() const { return m_state; }
    bool HoverFrameShown() const { return m_hoverFrameShown; }
    // Where the picture of the current state was drawn; null when none.
    QRect PictureRect() const { return m_pictureRect; }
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
    enum class Hover { None, Entered, Exited };

    void redraw() { PaintState(m_state); }
    void notifyHover(Hover hover);
    void pointerLeft();
    void grabAccessKey(QChar key);
    bool skinLook() const { return m_buttonForm == SkinForm && !m_skinUp.isNull(); }
    int applySkin(int state, bool focus);
    void paintFrame(QImage& surface, int state, bool focus);
    void paintPicture(QImage& surface, int& state);
    void paintCaption(QImage& surface, int state);

    bool m_allowDefault = true;
    bool m_allowFocus = false;
    int m_buttonForm = 0;
    QColor m_backColor{222, 217, 204};
    QString m_caption;
    QPoint m_captionOffset;
    QColor m_foreColor = Qt::black;
    QColor m_highlightColor{77, 74, 75};
    bool m_highlightPicture = false;
    QImage m_picture, m_pictureDisabled, m_pictureDown, m_pictureFocus, m_pictureOver;
    QPoint m_pictureOffset;
    QImage m_skinUp, m_skinDown, m_skinOver, m_skinDisabled, m_skinFocus;
    QColor m_transparentColor{0, 0, 255};
    int m_buttonStyle = 0;
    int m_buttonValue = 1;

    int m_state = Up;
    bool m_focused = false;
    bool m_defaultMarked = false;
    Hover m_lastHover = Hover::None;
    bool m_watching = false;
    bool m_hoverFrameShown = false;
    bool m_painting = false;
    QImage m_surface;
    QImage m_skinShown;
    QRect m_pictureRect;
    QChar m_accessKey;
    int m_shortcutId = 0;
};
