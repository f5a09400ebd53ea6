/*
 * Builds and wires the port-2 tools. The constructor sets up the window host and the packet end on
 * top of it, the counter-label click, the bottom-panel switches, the tool-row counters, and the
 * settings writes of the graph and board lists. On each packet timer tick, runPacketEnd makes room
 * in the list and runs the packet end on the receiver's packet. The restore steps load the lists,
 * options and pattern fields from the settings file, and the save step stores the pattern fields
 * back.
 */
#include "analysis/window/Port2ToolsControl.h"

#include "analysis/widgets/GraphCanvas.h"
#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "analysis/window/DesktopSound.h"
#include "analysis/window/LabelClick.h"
#include "analysis/window/Port2PacketEndWindow.h"
#include "codecs/HexCodec.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "settings/SettingsFile.h"
#include "settings/widgets/StoredChoice.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/window/PortReceiver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>

Port2ToolsControl::Port2ToolsControl(const Port2ToolWidgets& controls,
                                     const Port2ToolPanels& panels, const Services& services)
    : c_(controls), panels_(panels), receiver2_(services.receiver2), settings_(services.settings),
      sound_(new DesktopSound(this)) {
    c_.txtReplyBytes->lineEdit()->setMaxLength(kWholeByteFieldLength);
    panels_.boards->follow(panels_.boardRows);

    // The host's sound callback goes through soundAction, so a byte match and the hidden button's
    // click reach the same DesktopSound and its rate limit.
    host_ = std::make_unique<Port2PacketEndWindow>(c_, panels_, receiver2_, services.MSComm2,
                                                   services.log, [this] { soundAction(); });
    packetEnd_ = std::make_unique<Port2PacketEnd>(*host_);

    // The filter is parented to the label, so nothing here has to own or delete it.
    new LabelClick(*c_.countsReset, [this] { resetCountersShown(); });
    panelSwitches_ =
        new BottomPanelSwitches({c_.Check16, c_.Check12, c_.boardRow, c_.Pict_tablo, c_.Pict_graf},
                                services.layOutAgain, this);
    wireToolRows();
    wireSettings();
}

Port2ToolsControl::~Port2ToolsControl() = default;

void Port2ToolsControl::runPacketEnd() {
    // The list lets go of the packets the new one will push out before the new
    // one is copied: in a flood one packet can hold megabytes, and the list's
    // newest item would otherwise live on beside the packet and its copy.
    c_.List1->makeRoomFor(std::max<qsizetype>(receiver2_.packetHexSize() - 1, 0));
    packetEnd_->run(receiver2_.takePacket());
}

void Port2ToolsControl::setPacketOptions(const PortPacketOptions& options) {
    host_->setPacketOptions(options);
    // The bad-packet caption is rewritten before it is shown or hidden, so it is current the
    // moment checking is turned on.
    c_.badPackets->setText(packetEnd_->counters().badPacketsCaption());
    c_.badPackets->setVisible(options.checkOn);
}

void Port2ToolsControl::setAsciiView2(bool ascii) {
    host_->setAsciiView2(ascii);
}

void Port2ToolsControl::resetCounters() {
    packetEnd_->counters().reset();
}

void Port2ToolsControl::resetCountersShown() {
    resetCounters();
    c_.packetCounts->setText(packetEnd_->counters().caption());
    c_.badPackets->setText(packetEnd_->counters().badPacketsCaption());
}

void Port2ToolsControl::resetGraphs() {
    panels_.graphs->Picture13->resetTraces();
}

void Port2ToolsControl::soundAction() {
    sound_->play();
}

void Port2ToolsControl::wireToolRows() {
    const Port2ToolWidgets& c = c_;
    connect(c.ssound, &ButSam::Click, this, &Port2ToolsControl::soundAction);
    // Ticking a tool starts its counter again; clearing it keeps the count.
    const std::array<std::pair<QCheckBox*, QLabel*>, 2> counted{{
        {c.Check4, c.lbl_counts2},
        {c.Check5, c.lbl_counts3},
    }};
    // The counter pointer is captured by value, so the lambdas stay valid after the local array
    // goes out of scope.
    for (const auto& [box, counter] : counted) {
        connect(box, &QCheckBox::toggled, this, [counter](bool on) {
            if (on)
                counter->setText(QStringLiteral("0"));
        });
    }
}

void Port2ToolsControl::wireSettings() {
    for (int graph = 0; graph < int(c_.graphPositions.size()); ++graph) {
        Com_bo* list = c_.graphPositions[graph];
        connect(list, &Com_bo::Click, this, [this, list, graph] {
            // A negative ListIndex is never written, so the stored choice stays as it was.
            if (list->ListIndex() >= 0)
                settings_.write(Keys::GraphBytes[graph], QString::number(list->ListIndex()));
        });
    }
    connect(panels_.boardRows, &VirtualBoardRows::widthChosen, this, [this](int row, int index) {
        settings_.write(Keys::BoardWidths[row], QString::number(index));
    });
    connect(panels_.boardRows, &VirtualBoardRows::positionChosen, this,
            [this](int row, int side, int index) {
                // The stored value is the list index, one less than the position: position 5 is
                // stored as "4".
                settings_.write(Keys::BoardBytes[row][side], QString::number(index));
            });
}

void Port2ToolsControl::addRestoreSteps(RestoreTable& table) {
    using namespace StoredChoice;
    table.add(RestoreStep::BytePositionLists, [this, &rows = *panels_.boardRows] {
        for (Com_bo* list : c_.graphPositions)
            fillNumbers(list, 1, 40, 1);
        rows.fillPositionLists();
    });
    table.add(RestoreStep::StoredListEntries, [this, &rows = *panels_.boardRows] {
        for (int graph = 0; graph < int(c_.graphPositions.size()); ++graph)
            selectStoredEntry(c_.graphPositions[graph], settings_, Keys::GraphBytes[graph]);
        // List k belongs to row k/2 and side k%2: k = 7 is row 3, right side, read from
        // Keys::BoardBytes[3][1].
        for (int k = 0; k < int(rows.com_but.size()); ++k)
            selectStoredEntry(rows.com_but[k], settings_, Keys::BoardBytes[k / 2][k % 2]);
    });
    table.add(RestoreStep::ModeOptions, [this, &rows = *panels_.boardRows] {
        for (int row = 0; row < int(rows.h_buts.size()); ++row)
            chooseStoredOption(rows.h_buts[row], settings_, Keys::BoardWidths[row]);
    });
    // These three keys are the ones the save step writes, so the text saved there is what this
    // step puts back.
    table.add(RestoreStep::PatternFields, [this] {
        c_.txtSoundBytes->setText(settings_.read(Keys::TextSoundText));
        c_.txtReplyTrigger->setText(settings_.read(Keys::TextByte1Text));
        c_.txtReplyBytes->setText(settings_.read(Keys::TextByte2Text));
    });
    table.add(RestoreStep::GraphGrid,
              [this] { panels_.graphs->Picture13->addVerticalGridCopies(); });
    // Graphs and counters start from zero after a restore; resetCounters leaves the labels'
    // captions as they are.
    table.add(RestoreStep::Resets, [this] {
        resetGraphs();
        resetCounters();
    });
}

void Port2ToolsControl::addSaveSteps(SaveTable& table) {
    // Only the pattern fields are saved here; list and width choices are written as they change,
    // through wireSettings.
    table.add(SaveStep::PatternFields, [this] {
        settings_.write(Keys::TextSoundText, c_.txtSoundBytes->Text());
        settings_.write(Keys::TextByte1Text, c_.txtReplyTrigger->Text());
        settings_.write(Keys::TextByte2Text, c_.txtReplyBytes->Text());
    });
}
