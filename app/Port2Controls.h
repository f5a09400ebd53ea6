#pragma once

// Complete types, so that every user of the record can work with the
// controls directly.
#include "controls/widgets/ButSam.h"
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QWidget>

#include <array>

// The controls of the port-2 area Picture8, by their names in the window.
struct Port2Controls {
    QFrame* Picture8 = nullptr;

    // Settings column.
    QFrame* Frame2 = nullptr;
    Com_bo* Com_bo2 = nullptr;
    ButSam* ButSam2 = nullptr;      // connect
    ButSam* ButSam1 = nullptr;      // "Scan"
    QGroupBox* Picture26 = nullptr; // "Скорость обмена"
    std::array<QRadioButton*, 8> comps_ports2{};
    QGroupBox* Frame7 = nullptr; // "Биты"
    std::array<QRadioButton*, 4> Bits2{};
    QGroupBox* Frame8 = nullptr; // "Стоп биты"
    std::array<QRadioButton*, 3> stop_bit2{};
    std::array<QRadioButton*, 2> params2{}; // "HEX", "ASCII"
    QLabel* lblFont2 = nullptr;             // "Шрифт:"
    Com_bo* Combo6 = nullptr;
    QFrame* Picture19 = nullptr;
    QLabel* lblData2 = nullptr;      // "ДАННЫЕ:"
    ButSam* ButSam3 = nullptr;       // "Очистить"
    ButSam* ButSam4 = nullptr;       // "Сохранить"
    ButSam* ButSam5 = nullptr;       // "CLIPBOARD"
    QLabel* pct_err_port1 = nullptr; // " Выбранный COM порт уже открыт"

    // Status row.
    QFrame* Picture20 = nullptr;
    QLabel* Label_Connect2 = nullptr;
    QFrame* Picture10 = nullptr; // indicator row
    QLabel* imgCD2 = nullptr;
    QLabel* imgCTS2 = nullptr;
    QLabel* imgDSR2 = nullptr;
    QLabel* imgRTS2 = nullptr;
    QLabel* imgDTR2 = nullptr;
    QLabel* imgRx2 = nullptr;
    QLabel* imgTx2 = nullptr;
    QLabel* lblTime2 = nullptr; // "Time:                ms"
    Com_bo* Combo4 = nullptr;
    QFrame* lineView2 = nullptr;            // separator before the view choice
    std::array<QRadioButton*, 2> Option1{}; // "Text Box", "List Box"
    QCheckBox* Check6 = nullptr;            // "В конец"
    QFrame* lineCount2 = nullptr;           // separator before the counter
    QLabel* lblBadPackets = nullptr;        // "Ошибок CRC: n", hidden unless checked

    // Terminal and list view.
    QFrame* Picture11 = nullptr;
    TerminalView* txtTerminal2 = nullptr;
    PacketListView* List1 = nullptr;

    // Tools panel.
    QFrame* Picture7 = nullptr;
    QCheckBox* Check16 = nullptr;          // "Виртуальные табло", row Picture4(5)
    QScrollArea* boardRowsPlace = nullptr; // holds the board settings rows
    QCheckBox* Check12 = nullptr;          // "Мини Графики", row Picture4(3)
    QCheckBox* Check13 = nullptr;
    QCheckBox* Check14 = nullptr;
    QCheckBox* Check15 = nullptr;
    Com_bo* Com_bo9 = nullptr;
    Com_bo* Com_bo10 = nullptr;
    Com_bo* Com_bo11 = nullptr;
    EntryField* txtGraphValue1 = nullptr;
    EntryField* txtGraphValue2 = nullptr;
    EntryField* txtGraphValue3 = nullptr;
    QCheckBox* Check5 = nullptr; // "Ответ на пакет", row Picture4(2)
    EntryField* txtReplyTrigger = nullptr;
    EntryField* txtReplyBytes = nullptr;
    QLabel* lbl_counts3 = nullptr;
    QCheckBox* Check4 = nullptr; // "Звук при совпадение байт:", row Picture4(1)
    EntryField* txtSoundBytes = nullptr;
    QLabel* lbl_counts2 = nullptr;
    ButSam* ssound = nullptr; // hidden "Command5", its click is the sound

    // Send panel.
    QFrame* Picture16 = nullptr;
    QLabel* lblSend2 = nullptr; // "Отправка данных"
    EntryField* Text4 = nullptr;
    ButSam* ButSam8 = nullptr; // paste
    ButSam* ButSam6 = nullptr; // "Отправить"
    QCheckBox* Check2 = nullptr;
    QFrame* Line100 = nullptr;
    QCheckBox* Check3 = nullptr; // cyclic sending, row Picture4(0)
    Com_bo* Com_bo3 = nullptr;
    QLabel* lbl_counts = nullptr;
    QLineEdit* txt_input2 = nullptr; // hidden send buffer
};
