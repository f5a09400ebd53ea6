/*
 * Builds the tools panel under port 2's terminal. It is one grey frame holding four row panels,
 * kept in Picture4 at indices 3, 5, 2 and 1. Each row builder fills one of these and stores its
 * widgets into MainControls. So the panels must exist before the row builders run, as build
 * ensures. The graph row holds three identical groups. The board row uses a layout and a scroll
 * area rather than fixed places.
 */
#include "app/ToolsPanelBuilder.h"
#include "controls/widgets/TextColour.h"

#include "app/BuilderKit.h"
#include "app/Fonts.h"
#include "app/MainControls.h"
#include "controls/widgets/Background.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace BuilderKit;

namespace {

const QColor panelGrey(240, 240, 240);

// A label starting at "0" in counterBlue, used for the reply and sound counters.
QLabel* counter(QWidget* parent, const QString& name, const PanelRect& at) {
    QLabel* l = label(parent, name, QStringLiteral("0"), at, Fonts::tahoma());
    TextColour::set(l, counterBlue);
    return l;
}

struct GraphGroup {
    QCheckBox* on;
    Com_bo* position;
    EntryField* value;
};

// Group graph (0 to 2) starts at 60 + 1140·graph. Example: graph 2 starts at 2340, its list at
// 2580 and its value field at 3130. The field ends at 3470, inside the row's 3480 width.
GraphGroup graphGroup(QWidget* row, int graph, const char* checkName, const char* listName) {
    const int left = 60 + 1140 * graph;
    GraphGroup g{};
    g.on = check(row, QString::fromLatin1(checkName), QString(), PanelRect{left, 405, 240, 255},
                 Fonts::tahoma());
    g.position = list(row, QString::fromLatin1(listName), PanelRect{left + 240, 390, 540, 285});
    // The field is numbered from 1, so graph 0 gets txtGraphValue1.
    g.value = field(row, QStringLiteral("txtGraphValue") % QString::number(graph + 1),
                    PanelRect{left + 790, 405, 340, 255}, Fonts::arial(8));
    g.value->setEnabled(false); // shows the byte last taken
    return g;
}

void buildGraphRow(MainControls& c) {
    QFrame* row = c.Picture4[3];
    c.Check12 = check(row, QStringLiteral("Check12"), QStringLiteral("Мини Графики"),
                      PanelRect{60, 45, 1620, 255}, Fonts::tahoma());
    c.Label8[4] = label(row, indexed("Label8", 4), QStringLiteral("БАЙТЫ:"),
                        PanelRect{1740, 60, 1200, 240}, Fonts::tahoma());
    // Each group's names are paired with its index here, and each part is then stored into its own
    // MainControls member.
    const GraphGroup g1 = graphGroup(row, 0, "Check13", "Com_bo9");
    const GraphGroup g2 = graphGroup(row, 1, "Check14", "Com_bo10");
    const GraphGroup g3 = graphGroup(row, 2, "Check15", "Com_bo11");
    c.Check13 = g1.on;
    c.Com_bo9 = g1.position;
    c.txtGraphValue1 = g1.value;
    c.Check14 = g2.on;
    c.Com_bo10 = g2.position;
    c.txtGraphValue2 = g2.value;
    c.Check15 = g3.on;
    c.Com_bo11 = g3.position;
    c.txtGraphValue3 = g3.value;
}

// The board row follows its width through a layout: the switch on top and the
// five settings rows under it, scrolled when the row is too low for them.
void buildBoardRow(MainControls& c) {
    // Unlike the other rows, widgets here are placed by the layout, so their sizes follow the row
    // panel.
    QFrame* row = c.Picture4[5];
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(4, 2, 4, 0);
    column->setSpacing(0);
    c.Check16 = new QCheckBox(QStringLiteral("Виртуальные табло"), row);
    c.Check16->setObjectName(QStringLiteral("Check16"));
    c.Check16->setFont(Fonts::tahoma());
    Background::fill(c.Check16, Qt::white);
    column->addWidget(c.Check16);

    c.boardRowsPlace = new QScrollArea(row);
    c.boardRowsPlace->setObjectName(QStringLiteral("boardRowsPlace"));
    c.boardRowsPlace->setFrameShape(QFrame::NoFrame);
    // Resizable content follows the scroll area's size, and scroll bars appear only when the
    // content's minimum size is larger.
    c.boardRowsPlace->setWidgetResizable(true);
    c.boardRowsPlace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stretch 1 gives the scroll area all the height left under the check.
    column->addWidget(c.boardRowsPlace, 1);
}

void buildReplyRow(MainControls& c) {
    QFrame* row = c.Picture4[2];
    c.Check5 = check(row, QStringLiteral("Check5"), QStringLiteral("Ответ на пакет"),
                     PanelRect{60, 15, 1500, 255}, Fonts::tahoma());
    c.txtReplyTrigger = field(row, QStringLiteral("txtReplyTrigger"),
                              PanelRect{1620, 15, 1200, 255}, Fonts::arial(9));
    c.txtReplyBytes = field(row, QStringLiteral("txtReplyBytes"), PanelRect{2880, 15, 2400, 255},
                            Fonts::arial(9));
    c.lbl_counts3 = counter(row, QStringLiteral("lbl_counts3"), PanelRect{5340, 30, 780, 240});
}

void buildSoundRow(MainControls& c) {
    QFrame* row = c.Picture4[1];
    c.Check4 = check(row, QStringLiteral("Check4"), QStringLiteral("Звук при совпадение байт:"),
                     PanelRect{60, 15, 2520, 255}, Fonts::tahoma());
    c.txtSoundBytes = field(row, QStringLiteral("txtSoundBytes"), PanelRect{2640, 15, 2640, 255},
                            Fonts::arial(9));
    c.lbl_counts2 = counter(row, QStringLiteral("lbl_counts2"), PanelRect{5340, 30, 780, 240});
    c.ssound =
        button(row, QStringLiteral("ssound"), QStringLiteral("Command5"), PanelRect{0, 0, 0, 0});
    c.ssound->hide(); // its click is the sound; never shown
}

} // namespace

namespace ToolsPanelBuilder {

void build(QWidget* Picture8, MainControls& c) {
    // Placed for the window's first size; the layout keeps them in step.
    c.Picture7 =
        panel(Picture8, QStringLiteral("Picture7"), PanelRect{30, 4690, 6348, 1425}, panelGrey);
    // The four row panels are created before their builders run, because each builder reads its
    // parent from c.Picture4.
    c.Picture4[3] = panel(c.Picture7, indexed("Picture4", 3), PanelRect{60, 30, 3480, 735});
    c.Picture4[5] = panel(c.Picture7, indexed("Picture4", 5), PanelRect{3600, 30, 2658, 735});
    c.Picture4[2] = panel(c.Picture7, indexed("Picture4", 2), PanelRect{60, 795, 6198, 285});
    c.Picture4[1] = panel(c.Picture7, indexed("Picture4", 1), PanelRect{60, 1095, 6198, 285});
    // The builders run after all four row panels exist, and each fills a different row.
    buildGraphRow(c);
    buildBoardRow(c);
    buildReplyRow(c);
    buildSoundRow(c);
}

} // namespace ToolsPanelBuilder
