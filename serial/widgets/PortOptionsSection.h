#pragma once

#include <QGroupBox>

// One section of a port's options dialog: a box with a heading and the
// controls of one area. The dialog fills every section from the stored
// settings when it opens and applies them all when the user confirms.
class PortOptionsSection : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    // Shows what is stored and in force.
    virtual void load() = 0;
    // Stores what the controls show and puts it into force.
    virtual void apply() = 0;
    // False while a control holds something that cannot be applied; the
    // dialog then offers no confirmation.
    virtual bool acceptable() const { return true; }
    // The control that takes the keyboard focus when the dialog opens, if
    // this is the first section; nothing leaves it to the dialog.
    virtual QWidget* firstField() const { return nullptr; }

Q_SIGNALS:
    void acceptableChanged();
};
