#pragma once

#include "layout/MainLayout.h"

#include <QColor>
#include <QFont>
#include <QString>

class ButSam;
class Com_bo;
class EntryField;
class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QWidget;

// Small helpers that create the window's controls with their names and put
// them in place by twips, as the window's design gives every geometry.
namespace BuilderKit {

inline const QColor port1Blue{0, 0, 255};
inline const QColor port2Teal{0, 128, 128};
inline const QColor counterBlue{0, 0, 255};

// "group(index)", the object name of an element of an indexed group.
QString indexed(const char* group, int index);

void place(QWidget* widget, const PanelRect& twips);

QFrame* panel(QWidget* parent, const QString& name, const PanelRect& twips,
              const QColor& background = Qt::white);
QLabel* label(QWidget* parent, const QString& name, const QString& caption, const PanelRect& twips,
              const QFont& font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
QCheckBox* check(QWidget* parent, const QString& name, const QString& caption,
                 const PanelRect& twips, const QFont& font);
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption,
                     const PanelRect& twips, const QFont& font);
// A drop-down list; lists are filled later, at the deferred start.
Com_bo* list(QWidget* parent, const QString& name, const PanelRect& twips);
EntryField* field(QWidget* parent, const QString& name, const PanelRect& twips, const QFont& font);
ButSam* button(QWidget* parent, const QString& name, const QString& caption,
               const PanelRect& twips);
// A thin line from (left, top) over width twips; a height of 0 makes it
// horizontal, a width of 0 vertical.
QFrame* line(QWidget* parent, const QString& name, const PanelRect& twips);

} // namespace BuilderKit

namespace BuilderKit {

// Puts a list over the blank gap of a caption such as "Time:                ms",
// starting where the text before the gap ends in the caption's actual font.
void placeInCaptionGap(Com_bo* list, QLabel* caption, const QString& textBeforeGap);
void placeInCaptionGap(Com_bo* list, QCheckBox* caption, const QString& textBeforeGap);

} // namespace BuilderKit
