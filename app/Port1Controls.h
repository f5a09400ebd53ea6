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

// The controls of the port-1 area Picture1, by their names in the window.
struct Port1Controls {
    QFrame* Picture1 = nullptr;

    // Settings column.
    QFrame* Frame1 = nullptr;
    Com_bo* Combo1 = nullptr;
    ButSam* ssxpbut1 = nullptr;  // connect
    ButSam* Command0 = nullptr;  // "Scan"
    QGroupBox* Frame3 = nullptr; // "Скорость обмена"
    std::array<QRadioButton*, 8> comps_ports{};
    QGroupBox* Frame4 = nullptr; // "Биты"
    std::array<QRadioButton*, 4> Bits{};
    QGroupBox* Frame9 = nullptr; // "Стоп биты"
    std::array<QRadioButton*, 3> stop_bit{};
    std::array<QRadioButton*, 2> params{}; // "HEX", "ASCII"
    QLabel* lblFont1 = nullptr;            // "Шрифт:"
    Com_bo* Combo3 = nullptr;
    QFrame* pict_6 = nullptr;
    QLabel* lblData1 = nullptr; // "ДАННЫЕ:"
    ButSam* Command2 = nullptr; // "Очистить"
    ButSam* Command4 = nullptr; // "Сохранить"
    ButSam* Command3 = nullptr; // "CLIPBOARD"
    QFrame* pict_7 = nullptr;   // macros
    std::array<ColorEntryField*, 5> U_macros{};
    std::array<ButSam*, 5> s_macros{};
    std::array<EntryField*, 5> l_macros{};
    QFrame* pct_mn_1 = nullptr;      // macros toggle bar
    QLabel* pct_err_port2 = nullptr; // " Выбранный COM порт уже открыт"

    // Status row.
    QFrame* Picture3 = nullptr;
    QFrame* pct_outs = nullptr; // mode badge
    QLabel* Label9 = nullptr;
    QLabel* Label_Connect = nullptr;
    QFrame* picLED = nullptr;
    QLabel* imgCD = nullptr;
    QLabel* imgCTS = nullptr;
    QLabel* imgDSR = nullptr;
    QLabel* imgRTS = nullptr;
    QLabel* imgDTR = nullptr;
    QLabel* imgRx = nullptr;
    QLabel* imgTx = nullptr;
    QLabel* lblTime1 = nullptr; // "Time:                ms"
    Com_bo* Com_bo1 = nullptr;
    QCheckBox* Both_term = nullptr;

    // Terminal.
    QFrame* Picture2 = nullptr;
    TerminalView* txtTerminal = nullptr;

    // Send panel.
    QFrame* Picture6 = nullptr;
    QLabel* lblSend1 = nullptr; // "Отправка данных"
    EntryField* Text2 = nullptr;
    ButSam* ButSam7 = nullptr;  // paste
    ButSam* Command1 = nullptr; // "Отправить"
    QCheckBox* Check1 = nullptr;
    QLineEdit* txt_input = nullptr; // hidden send buffer

    // Generator row Picture4(4).
    QCheckBox* Check7 = nullptr;
    Com_bo* Com_bo4 = nullptr;
    QLabel* lbl_counts5 = nullptr;
    std::array<QRadioButton*, 3> Opt2{};
    QCheckBox* Check8 = nullptr;
    QCheckBox* Check9 = nullptr;
    QCheckBox* Check10 = nullptr;
    QCheckBox* Check11 = nullptr;
    QCheckBox* Check17 = nullptr;
    Com_bo* Com_bo5 = nullptr;
    Com_bo* Com_bo6 = nullptr;
    Com_bo* Com_bo7 = nullptr;
    Com_bo* Com_bo8 = nullptr;
    Com_bo* Com_bo12 = nullptr;
    EntryField* txtGenByte1 = nullptr;
    EntryField* txtGenByte2 = nullptr;
    EntryField* txtGenByte3 = nullptr;
    EntryField* txtGenByte4 = nullptr;
    EntryField* txtGenByte5 = nullptr;
    QLineEdit* Text5 = nullptr; // hidden, where the new send line is put together
};
