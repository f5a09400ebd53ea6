#pragma once

#include "controls/widgets/EntryBase.h"

#include <QColor>

// One-line field without a frame whose text colour the window sets.
class ColorEntryField : public EntryBase {
    Q_OBJECT
public:
    static const QColor InactiveText;

    explicit ColorEntryField(QWidget* parent = nullptr);

    QColor ForeColor() const;
    void setForeColor(const QColor& colour);

protected:
    void windowActivated() override;
    void windowDeactivated() override;
};
