/*
 * Creates each kind of control as a child of the given parent, gives it its object name and, where
 * it has one, its font or caption, and places it by a twips rectangle through TwipsGeometry. The
 * second group positions a drop-down list over the blank gap inside a caption. It measures the
 * text before the gap in the caption's own font, so the list starts where that text ends whatever
 * font the caption actually got.
 */
#include "app/BuilderKit.h"

#include "app/TwipsGeometry.h"
#include "controls/widgets/Background.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace BuilderKit {

// Builds e.g. indexed("s_macros", 3) as "s_macros(3)", joining the pieces with % into one QString.
QString indexed(const char* group, int index) {
    return QString::fromLatin1(group) % u'(' % QString::number(index) % u')';
}

// Every builder below ends here, so every position goes through the same twips conversion.
void place(QWidget* widget, const PanelRect& twips) {
    TwipsGeometry::set(*widget, twips);
}

QFrame* panel(QWidget* parent, const QString& name, const PanelRect& twips,
              const QColor& background) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    Background::fill(frame, background);
    place(frame, twips);
    return frame;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const PanelRect& twips,
              const QFont& font, Qt::Alignment alignment) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(alignment);
    place(l, twips);
    return l;
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& caption,
                 const PanelRect& twips, const QFont& font) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setFont(font);
    place(c, twips);
    return c;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption,
                     const PanelRect& twips, const QFont& font) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->setFont(font);
    place(o, twips);
    return o;
}

Com_bo* list(QWidget* parent, const QString& name, const PanelRect& twips) {
    auto* c = new Com_bo(parent);
    c->setObjectName(name);
    place(c, twips);
    return c;
}

EntryField* field(QWidget* parent, const QString& name, const PanelRect& twips, const QFont& font) {
    auto* f = new EntryField(parent);
    f->setObjectName(name);
    f->setFont1(font);
    place(f, twips);
    return f;
}

ButSam* button(QWidget* parent, const QString& name, const QString& caption,
               const PanelRect& twips) {
    auto* b = new ButSam(parent);
    b->setObjectName(name);
    b->setCaption(caption);
    place(b, twips);
    return b;
}

QFrame* line(QWidget* parent, const QString& name, const PanelRect& twips) {
    auto* l = new QFrame(parent);
    l->setObjectName(name);
    // The orientation follows the zero side: {0, 100, 500, 0} gives a horizontal line; with both
    // sides zero the height test wins and the line is horizontal.
    l->setFrameShape(twips.height == 0 ? QFrame::HLine : QFrame::VLine);
    l->setFrameShadow(QFrame::Sunken);
    PanelRect r = twips;
    // A line is one pixel thick whatever the scale; keep room for the shadow.
    if (r.height == 0)
        r.height = 30;
    // A vertical line gets 30 twips of width in the same way; a rectangle with both sides zero
    // gets both set to 30.
    if (r.width == 0)
        r.width = 30;
    place(l, r);
    return l;
}

} // namespace BuilderKit

namespace BuilderKit {

namespace {

// The list is moved in its parent's coordinates using the caption's x and y, so list and caption
// must share a parent. The left is the caption's x plus where its text starts plus the width of
// textBeforeGap: textLeft 4 and a 30-pixel "Time:" put the list 34 pixels right of the caption.
// The list is centred vertically on the caption, so a list taller than the caption rises above it.
void putListAt(Com_bo* list, QWidget* caption, int textLeft, const QString& textBeforeGap) {
    const QFontMetrics metrics(caption->font());
    const int gapLeft = textLeft + metrics.horizontalAdvance(textBeforeGap);
    const int top = caption->y() + (caption->height() - list->height()) / 2;
    list->move(caption->x() + gapLeft, top);
}

} // namespace

void placeInCaptionGap(Com_bo* list, QLabel* caption, const QString& textBeforeGap) {
    // A label's text starts after its contents margin and its indent; a negative indent, QLabel's
    // automatic value, counts as 0, then 2 more pixels are added.
    putListAt(list, caption, caption->contentsRect().left() + std::max(0, caption->indent()) + 2,
              textBeforeGap);
}

void placeInCaptionGap(Com_bo* list, QCheckBox* caption, const QString& textBeforeGap) {
    QStyleOptionButton opt;
    opt.initFrom(caption);
    // The style reports where a check box's text begins past its indicator, so the offset follows
    // the active style rather than a fixed box width.
    const QRect text = caption->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, caption);
    putListAt(list, caption, text.left() + 2, textBeforeGap);
}

} // namespace BuilderKit
