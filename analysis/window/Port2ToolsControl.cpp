#include "analysis/window/Port2ToolsControl.h"

#include "analysis/widgets/GraphCanvas.h"
#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "analysis/window/BottomPanelSwitches.h"
#include "analysis/window/DesktopSound.h"
#include "analysis/window/LabelClick.h"
#include "analysis/window/Port2PacketEndWindow.h"
#include "app/PanelContent.h"
#include "app/WindowContext.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "serial/window/PortReceiver.h"
#include "terminal/widgets/PacketListView.h"
#include "transmit/HexCodec.h"
#include "transmit/window/SendActions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>

Port2ToolsControl::Port2ToolsControl(WindowContext& ctx, PortReceiver& receiver2, SendActions& send)
    : ctx_(ctx), receiver2_(receiver2), sound_(new DesktopSound(this)), graphs_(new MiniGraphPanel),
      boards_(new VirtualBoardPanel), boardRows_(new VirtualBoardRows) {
    MainControls& c = ctx_.ui;
    c.txtReplyBytes->lineEdit()->setMaxLength(kWholeByteFieldLength);
    PanelContent::insertGraphPanel(c, graphs_);
    PanelContent::insertBoardPanel(c, boards_);
    PanelContent::insertBoardRows(c, boardRows_);
    boards_->follow(boardRows_);

    host_ = std::make_unique<Port2PacketEndWindow>(
        ctx_, Port2PacketEndWindow::Panels{graphs_, boards_, boardRows_}, [this] { soundAction(); },
        [&receiver2] { receiver2.stopPacketTimer(); });
    packetEnd_ = std::make_unique<Port2PacketEnd>(*host_);
    receiver2.setPacketEnd([this] { runPacketEnd(); });
    send.resetPacketCounters = [this] { resetCounters(); };

    new LabelClick(*c.Label4[5], [this] { resetCountersShown(); });
    panelSwitches_ = new BottomPanelSwitches(ctx_, this);
    wireToolRows();
    wireSettings();
}

Port2ToolsControl::~Port2ToolsControl() = default;

void Port2ToolsControl::runPacketEnd() {
    // The list lets go of the packets the new one will push out before the new
    // one is copied: in a flood one packet can hold megabytes, and the list's
    // newest item would otherwise live on beside the packet and its copy.
    ctx_.ui.List1->makeRoomFor(std::max<qsizetype>(ctx_.state.PacketHex2.size() - 1, 0));
    receiver2_.mirrorPacket();
    packetEnd_->run();
}

void Port2ToolsControl::resetCounters() {
    packetEnd_->counters().reset();
}

void Port2ToolsControl::resetCountersShown() {
    resetCounters();
    ctx_.ui.Label4[7]->setText(packetEnd_->counters().caption());
}

void Port2ToolsControl::resetGraphs() {
    graphs_->Picture13->resetTraces();
}

void Port2ToolsControl::soundAction() {
    sound_->play();
}

void Port2ToolsControl::wireToolRows() {
    MainControls& c = ctx_.ui;
    connect(c.ssound, &ButSam::Click, this, &Port2ToolsControl::soundAction);
    // Ticking a tool starts its counter again; clearing it keeps the count.
    const std::array<std::pair<QCheckBox*, QLabel*>, 2> counted{{
        {c.Check4, c.lbl_counts2},
        {c.Check5, c.lbl_counts3},
    }};
    for (const auto& [box, counter] : counted) {
        connect(box, &QCheckBox::toggled, this, [counter](bool on) {
            if (on)
                counter->setText(QStringLiteral("0"));
        });
    }
}

void Port2ToolsControl::wireSettings() {
    MainControls& c = ctx_.ui;
    const std::array graphLists{c.Com_bo9, c.Com_bo10, c.Com_bo11};
    for (int graph = 0; graph < int(graphLists.size()); ++graph) {
        Com_bo* list = graphLists[graph];
        connect(list, &Com_bo::Click, this, [this, list, graph] {
            if (list->ListIndex() >= 0)
                ctx_.settings.write(Keys::GraphBytes[graph], QString::number(list->ListIndex()));
        });
    }
    connect(boardRows_, &VirtualBoardRows::widthChosen, this, [this](int row, int index) {
        ctx_.settings.write(Keys::BoardWidths[row], QString::number(index));
    });
    connect(boardRows_, &VirtualBoardRows::positionChosen, this,
            [this](int row, int side, int index) {
                ctx_.settings.write(Keys::BoardBytes[row][side], QString::number(index));
            });
}
