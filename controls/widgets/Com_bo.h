#pragma once

#include "controls/widgets/ComboFace.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class ComboPopup;
class WindowActivationWatcher;

// Flat fixed-list drop-down: a thin frame, the selected text and a small
// button face at the right end. Typing searches the items by prefix.
class Com_bo : public QWidget {
    Q_OBJECT
public:
    static constexpr int FixedHeight = 19;
    static const QColor ActiveFrame;
    static const QColor InactiveFrame;

    explicit Com_bo(QWidget* parent = nullptr);

    QString Text() const;
    // Selects the item with this text; false, and nothing changes, if none has it.
    bool setText(const QString& text);
    int ListIndex() const { return index_; }
    // -1 clears the selection; false, and nothing changes, for an index out of range.
    bool setListIndex(int index);
    int ListCount() const { return int(items_.size()); }
    QString List(int index) const;
    bool setList(int index, const QString& text);
    qint32 ItemData(int index) const;
    bool setItemData(int index, qint32 value);
    bool Sorted() const { return false; }
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& colour);
    // Reading also recolours the frame from the enabled state; writes go through
    // QWidget::setEnabled and leave the frame as it is.
    bool Enabled();
    // Shows or hides the list text only; frame and face stay.
    bool ListVisible() const { return listVisible_; }
    void setListVisible(bool visible);

    // Appends, or inserts before index; false for an index out of range.
    bool AddItem(const QString& item, int index = -1);
    bool RemoveItem(int index);
    void Clear();
    void Refresh();
    void EnCombo();
    void ShowDropDown(bool open);
    bool IsDroppedDown() const;

    QColor FrameColor() const { return frameColor_; }
    ComboFace Face() const { return face_; }
    QString SearchPrefix() const { return prefix_; }
    QSize sizeHint() const override;

Q_SIGNALS:
    // The selected item changed, whoever changed it.
    void Click();
    // Only Enter (13), after the list has closed.
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void select(int index);
    void typeCharacter(int code);
    bool moveSelection(QKeyEvent* event);
    void setFace(ComboFace face);
    ComboFace restingFace() const;
    QRect faceRect() const;
    void windowActivated();
    void windowDeactivated();

    QStringList items_;
    QList<qint32> data_;
    int index_ = -1;
    QString prefix_;
    QColor backColor_ = Qt::white;
    QColor frameColor_ = ActiveFrame;
    QColor textColor_ = Qt::black;
    ComboFace face_ = ComboFace::Normal;
    bool listVisible_ = true;
    ComboPopup* popup_;
    WindowActivationWatcher* activation_;
};
