/*
 * Connects the live widgets to the layout computation. readInput gathers the window's outer size
 * in twips, the visibility of the bottom panels, the both-terminals check and every moved widget's
 * current rectangle into a LayoutInput. MainLayout::compute turns that into new rectangles, and
 * apply moves only the widgets whose rectangle changed and may show or hide the port-2 area. run
 * chains the three steps and skips a minimized window.
 */
#include "app/MainLayoutApply.h"

#include "app/MainControls.h"
#include "app/TwipsGeometry.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/EntryField.h"
#include "controls/widgets/Twips.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QCheckBox>
#include <QFrame>

#include <functional>
#include <vector>

namespace {

using RectOf = std::function<PanelRect&(LayoutPanels&)>;

// Every widget the layout moves with its rectangle in LayoutPanels. Places
// whose content is not put in yet (canvas, boards) are left out.
std::vector<std::pair<QWidget*, RectOf>> movedWidgets(const MainControls& c) {
    // Each entry pairs a widget with a lambda returning a reference into a LayoutPanels. The same
    // list fills in.current when reading and picks the matching rectangle from both the result and
    // the old state when applying.
    std::vector<std::pair<QWidget*, RectOf>> items{
        {c.Picture1, [](LayoutPanels& p) -> PanelRect& { return p.Picture1; }},
        {c.Picture8, [](LayoutPanels& p) -> PanelRect& { return p.Picture8; }},
        {c.Frame1, [](LayoutPanels& p) -> PanelRect& { return p.Frame1; }},
        {c.Pict_graf, [](LayoutPanels& p) -> PanelRect& { return p.Pict_graf; }},
        {c.Pict_tablo, [](LayoutPanels& p) -> PanelRect& { return p.Pict_tablo; }},
        {c.Picture13, [](LayoutPanels& p) -> PanelRect& { return p.Picture13; }},
        {c.Picture6, [](LayoutPanels& p) -> PanelRect& { return p.Picture6; }},
        {c.Picture3, [](LayoutPanels& p) -> PanelRect& { return p.Picture3; }},
        {c.Picture2, [](LayoutPanels& p) -> PanelRect& { return p.Picture2; }},
        {c.txtTerminal, [](LayoutPanels& p) -> PanelRect& { return p.txtTerminal; }},
        {c.Command1, [](LayoutPanels& p) -> PanelRect& { return p.Command1; }},
        {c.ButSam7, [](LayoutPanels& p) -> PanelRect& { return p.ButSam7; }},
        {c.Text2, [](LayoutPanels& p) -> PanelRect& { return p.Text2; }},
        {c.Check1, [](LayoutPanels& p) -> PanelRect& { return p.Check1; }},
        {c.Frame2, [](LayoutPanels& p) -> PanelRect& { return p.Frame2; }},
        {c.Picture20, [](LayoutPanels& p) -> PanelRect& { return p.Picture20; }},
        {c.Picture16, [](LayoutPanels& p) -> PanelRect& { return p.Picture16; }},
        {c.Picture7, [](LayoutPanels& p) -> PanelRect& { return p.Picture7; }},
        {c.Picture11, [](LayoutPanels& p) -> PanelRect& { return p.Picture11; }},
        {c.txtTerminal2, [](LayoutPanels& p) -> PanelRect& { return p.txtTerminal2; }},
        {c.List1, [](LayoutPanels& p) -> PanelRect& { return p.List1; }},
        {c.ButSam6, [](LayoutPanels& p) -> PanelRect& { return p.ButSam6; }},
        {c.ButSam8, [](LayoutPanels& p) -> PanelRect& { return p.ButSam8; }},
        {c.Text4, [](LayoutPanels& p) -> PanelRect& { return p.Text4; }},
        {c.Check2, [](LayoutPanels& p) -> PanelRect& { return p.Check2; }},
        {c.Line100, [](LayoutPanels& p) -> PanelRect& { return p.Line100; }},
    };
    // Indexed groups add one entry per slot; k is captured by value so each lambda keeps its own
    // index.
    for (int k = 0; k < int(c.Picture4.size()); ++k)
        items.emplace_back(c.Picture4[k],
                           [k](LayoutPanels& p) -> PanelRect& { return p.Picture4[k]; });
    for (int k = 0; k < int(c.pictur_tablo.size()); ++k)
        items.emplace_back(c.pictur_tablo[k],
                           [k](LayoutPanels& p) -> PanelRect& { return p.pictur_tablo[k]; });
    // Null slots, such as panels whose content is not built yet, are dropped, so their rectangles
    // are neither read nor applied.
    std::erase_if(items, [](const auto& item) { return item.first == nullptr; });
    return items;
}

int toTwips(int pixels, const QWidget& w) {
    return int(Twips::fromPixels(pixels, w));
}

} // namespace

namespace MainLayoutApply {

LayoutInput readInput(const QWidget& window, const MainControls& c) {
    LayoutInput in;
    // frameGeometry includes any title bar and borders, so W and H are the window's outer size in
    // twips.
    const QRect outer = window.frameGeometry();
    in.W = toTwips(outer.width(), window);
    in.H = toTwips(outer.height(), window);
    in.minimized = window.isMinimized();
    in.graphPanelVisible = !c.Pict_graf->isHidden();
    in.boardPanelVisible = !c.Pict_tablo->isHidden();
    // A partially checked Both_term counts as checked.
    in.bothTerminals = c.Both_term->checkState() != Qt::Unchecked;
    for (auto& [widget, rectOf] : movedWidgets(c))
        rectOf(in.current) = TwipsGeometry::get(*widget);
    return in;
}

void apply(const LayoutResult& result, const LayoutPanels& before, MainControls& c) {
    LayoutPanels after = result.panels;
    // Copies are needed because the RectOf lambdas take a non-const LayoutPanels; nothing is
    // written through them here.
    LayoutPanels old = before;
    for (auto& [widget, rectOf] : movedWidgets(c)) {
        // Only changed rectangles are set, so a pass that moves nothing leaves every widget's
        // geometry untouched.
        if (rectOf(after) != rectOf(old))
            TwipsGeometry::set(*widget, rectOf(after));
    }
    // picture8Visible is optional: an empty value leaves the port-2 area's visibility as it is.
    if (result.picture8Visible)
        c.Picture8->setVisible(*result.picture8Visible);
}

void run(const QWidget& window, MainControls& c) {
    const LayoutInput in = readInput(window, c);
    // A minimized window is left alone; MainForm lays the window out again when it is restored
    // from minimized.
    if (in.minimized)
        return;
    // in.current is both the input to compute and the before state that apply compares against.
    apply(MainLayout::compute(in), in.current, c);
}

} // namespace MainLayoutApply
