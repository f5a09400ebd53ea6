/*
 * Builds the terminal frames of both ports. Port 1 gets a terminal inside Picture2. Port 2 gets a
 * terminal and a packet list inside Picture11, at the same origin, so the list covers the terminal
 * when shown.
 */
#include "app/TerminalAreaBuilder.h"

#include "app/BuilderKit.h"
#include "app/Fonts.h"
#include "app/MainControls.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QFrame>

using namespace BuilderKit;

namespace {

// Until the font-size list sets it at the deferred start.
constexpr double terminalPoints = 8;
constexpr double listPoints = 12;

// Creates a Courier New terminal inside the frame, named and placed as given.
TerminalView* terminal(QWidget* frame, const QString& name, const PanelRect& at) {
    auto* view = new TerminalView(frame);
    view->setObjectName(name);
    view->setFont(Fonts::courierNew(terminalPoints));
    place(view, at);
    return view;
}

} // namespace

namespace TerminalAreaBuilder {

void buildPort1(QWidget* Picture1, MainControls& c) {
    c.Picture2 = panel(Picture1, QStringLiteral("Picture2"), PanelRect{1845, 450, 11255, 5270});
    c.txtTerminal =
        terminal(c.Picture2, QStringLiteral("txtTerminal"), PanelRect{60, 60, 11105, 5120});
}

void buildPort2(QWidget* Picture8, MainControls& c) {
    c.Picture11 = panel(Picture8, QStringLiteral("Picture11"), PanelRect{1845, 450, 4538, 4255});
    c.txtTerminal2 =
        terminal(c.Picture11, QStringLiteral("txtTerminal2"), PanelRect{60, 60, 4388, 4105});
    c.List1 = new PacketListView(c.Picture11);
    c.List1->setObjectName(QStringLiteral("List1"));
    c.List1->setFont(Fonts::courierNew(listPoints));
    // Same left, top and width as txtTerminal2 and 60 taller, so the list covers the terminal
    // fully while shown.
    place(c.List1, PanelRect{60, 60, 4388, 4165});
    c.List1->hide(); // the terminal is the view at start
}

} // namespace TerminalAreaBuilder
