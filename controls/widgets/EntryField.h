#pragma once

#include "controls/widgets/EntryBase.h"

#include <QColor>

// One-line field inside a 1-pixel frame whose colour shows whether the field
// is enabled and whether its window is active.
class EntryField : public EntryBase {
    Q_OBJECT
public:
    static const QColor ActiveFrame;
    static const QColor InactiveFrame;

    explicit EntryField(QWidget* parent = nullptr);

    // Frame colour from the enabled state; runs on every enable change and resize.
    void EnCombo();
    QColor FrameColor() const { return frameColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void windowActivated() override;
    void windowDeactivated() override;

private:
    QColor frameColor_ = ActiveFrame;
};
