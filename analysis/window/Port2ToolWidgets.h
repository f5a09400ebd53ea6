#pragma once

#include <array>

class ButSam;
class Com_bo;
class EntryField;
class MiniGraphPanel;
class PacketListView;
class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class VirtualBoardPanel;
class VirtualBoardRows;

// The controls of the port-2 packet tools. Graphs are numbered 0..2.
struct Port2ToolWidgets {
    QRadioButton* hexOption2; // params2(0)
    QLabel* packetCounts;     // Label4(7), "packets/bytes"
    QLabel* countsReset;      // Label4(5), "Получено пакетов/байт:"
    QLabel* badPackets;       // "Ошибок CRC: n", only while port 2 checks packets
    PacketListView* List1;
    QCheckBox* Check6; // "В конец"

    // Mini graphs (row Picture4(3)) and their bottom panel.
    QCheckBox* Check12;
    std::array<QCheckBox*, 3> graphSwitches; // Check13..15
    std::array<Com_bo*, 3> graphPositions;   // Com_bo9..11
    std::array<EntryField*, 3> graphValues;  // txtGraphValue1..3
    QFrame* Pict_graf;

    // Virtual boards (row Picture4(5)) and their bottom panel.
    QCheckBox* Check16;
    QFrame* boardRow; // Picture4(5)
    QFrame* Pict_tablo;

    // Byte match (row Picture4(1)).
    QCheckBox* Check4;
    EntryField* txtSoundBytes;
    QLabel* lbl_counts2;
    ButSam* ssound; // hidden, its click is the sound

    // Automatic reply (row Picture4(2)).
    QCheckBox* Check5;
    EntryField* txtReplyTrigger;
    EntryField* txtReplyBytes;
    QLabel* lbl_counts3;
};

// The content widgets the window has put into the tools' places.
struct Port2ToolPanels {
    MiniGraphPanel* graphs = nullptr;
    VirtualBoardPanel* boards = nullptr;
    VirtualBoardRows* boardRows = nullptr;
};
