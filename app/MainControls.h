#pragma once

#include "app/Port1Controls.h"
#include "app/Port2Controls.h"

#include <array>

class QFrame;
class QLabel;
class QWidget;

// Every control of the main window under its name in the window. Indexed
// groups are arrays with the group's own indexes; the object names carry the
// index in brackets ("comps_ports(3)"). Sparse groups leave unused slots null.
struct MainControls : Port1Controls, Port2Controls {
    // Rows of the send and tools panels: (0) cyclic sending, (1) byte-match
    // sound, (2) automatic reply, (3) mini graphs, (4) generator, (5) boards.
    std::array<QFrame*, 6> Picture4{};
    // (0) port-1 view, (1) port-1 font, (2) port-2 font, (3) port-2 view.
    std::array<QFrame*, 4> Picture21{};
    // (8) "COM ПОРТ 1", (13) "COM ПОРТ 2", (4) "БАЙТЫ:".
    std::array<QLabel*, 17> Label8{};
    // (5) "Получено пакетов/байт:", (6) "ИЗМЕНЯТЬ БАЙТЫ:", (7) "000/000".
    std::array<QLabel*, 8> Label4{};

    // Bottom panels; their content is put in by insertGraphPanel and
    // insertBoardPanel, which also fill Picture13 and pictur_tablo.
    QFrame* Pict_graf = nullptr;
    QFrame* Pict_tablo = nullptr;
    QWidget* Picture13 = nullptr;
    std::array<QWidget*, 5> pictur_tablo{};

    // Indicator pictures: (0) line off, (1) line on, (2) Rx/Tx idle, (3) active.
    std::array<QLabel*, 4> imgLed{};
};
