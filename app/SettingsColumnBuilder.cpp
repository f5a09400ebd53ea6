/*
 * Builds the settings column of each serial port from one shared layout routine, driven by one
 * ColumnNames record per port. The record supplies the object names, the heading and panel
 * indices, the heading colour, and the speed captions with their order. build creates every widget
 * of a column as a child of the given area and returns the pointers in a Column. buildPort1 and
 * buildPort2 then copy each pointer into its own MainControls member. Last, they add the
 * port-already-open notice to the column frame, so that it is stacked above the other children.
 * Positions are PanelRect values handed to BuilderKit helpers.
 */
#include "app/SettingsColumnBuilder.h"
#include "controls/widgets/TextColour.h"

#include "app/BuilderKit.h"
#include "app/Fonts.h"
#include "app/MainControls.h"
#include "controls/widgets/Background.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace BuilderKit;

namespace {

const QColor hexRed(255, 0, 0);
const QColor asciiPurple(128, 0, 128);
const QColor columnGrey(240, 240, 240);

// Speed captions by option index; the two ports differ at index 6.
const std::array<const char*, 8> port1Speeds{"2400",  "4800",  "9600",   "14400",
                                             "19200", "38400", "115200", "1200"};
const std::array<const char*, 8> port2Speeds{"2400",  "4800",  "9600",  "14400",
                                             "19200", "38400", "57600", "1200"};
// Option index shown at each place: left column top to bottom, then right.
const std::array<int, 8> port1SpeedPlaces{7, 0, 1, 2, 3, 4, 5, 6};
// For port 1, place 0 (left column, top row) shows option 7, "1200", and place 4 (right column,
// top row) shows option 3, "14400". For port 2, the places follow the option order.
const std::array<int, 8> port2SpeedPlaces{0, 1, 2, 3, 4, 5, 6, 7};

// Everything that differs between the two columns. The strings are object names. headingIndex,
// viewPanelIndex and fontPanelIndex are passed to indexed together with a fixed base name. speeds
// and speedPlaces point at the file-level arrays above, which outlive any use.
struct ColumnNames {
    const char* frame;
    int headingIndex;
    const char* heading;
    const char* portList;
    const char* connect;
    const char* scan;
    const char* speedPanel;
    const char* speedGroup;
    const char* bitsPanel;
    const char* bitsGroup;
    const char* stopPanel;
    const char* stopGroup;
    int viewPanelIndex;
    const char* viewGroup;
    int fontPanelIndex;
    const char* fontLabel;
    const char* fontList;
    const char* dataPanel;
    const char* dataLabel;
    const char* clear;
    const char* save;
    const char* clipboard;
    const char* notice;
    const std::array<const char*, 8>* speeds;
    const std::array<int, 8>* speedPlaces;
    QColor colour;
};

const ColumnNames port1Names{.frame = "Frame1",
                             .headingIndex = 8,
                             .heading = "COM ПОРТ 1",
                             .portList = "Combo1",
                             .connect = "ssxpbut1",
                             .scan = "Command0",
                             .speedPanel = "Frame3",
                             .speedGroup = "comps_ports",
                             .bitsPanel = "Frame4",
                             .bitsGroup = "Bits",
                             .stopPanel = "Frame9",
                             .stopGroup = "stop_bit",
                             .viewPanelIndex = 0,
                             .viewGroup = "params",
                             .fontPanelIndex = 1,
                             .fontLabel = "lblFont1",
                             .fontList = "Combo3",
                             .dataPanel = "pict_6",
                             .dataLabel = "lblData1",
                             .clear = "Command2",
                             .save = "Command4",
                             .clipboard = "Command3",
                             .notice = "pct_err_port2",
                             .speeds = &port1Speeds,
                             .speedPlaces = &port1SpeedPlaces,
                             .colour = port1Blue};

// Port 2 takes view panel index 3 and font panel index 2, the reverse of port 1's 0 and 1.
// buildPort2 stores these panels in Picture21[3] and Picture21[2] to match.
const ColumnNames port2Names{.frame = "Frame2",
                             .headingIndex = 13,
                             .heading = "COM ПОРТ 2",
                             .portList = "Com_bo2",
                             .connect = "ButSam2",
                             .scan = "ButSam1",
                             .speedPanel = "Picture26",
                             .speedGroup = "comps_ports2",
                             .bitsPanel = "Frame7",
                             .bitsGroup = "Bits2",
                             .stopPanel = "Frame8",
                             .stopGroup = "stop_bit2",
                             .viewPanelIndex = 3,
                             .viewGroup = "params2",
                             .fontPanelIndex = 2,
                             .fontLabel = "lblFont2",
                             .fontList = "Combo6",
                             .dataPanel = "Picture19",
                             .dataLabel = "lblData2",
                             .clear = "ButSam3",
                             .save = "ButSam4",
                             .clipboard = "ButSam5",
                             .notice = "pct_err_port1",
                             .speeds = &port2Speeds,
                             .speedPlaces = &port2SpeedPlaces,
                             .colour = port2Teal};

// The widgets of one column, before they get their port's names in MainControls.
struct Column {
    // The column frame; every other widget here is its descendant, directly or through one of the
    // panels.
    QFrame* frame;
    QLabel* heading;
    Com_bo* portList;
    ButSam* connect;
    ButSam* scan;
    QGroupBox* speedPanel;
    // Indexed by option index, not by screen place, so element i always carries caption i of the
    // port's speed list, whatever the layout order.
    std::array<QRadioButton*, 8> speeds;
    QGroupBox* bitsPanel;
    // Captions "5" to "8", in that order.
    std::array<QRadioButton*, 4> bits;
    QGroupBox* stopPanel;
    // Captions "1", "1.5" and "2", in that order.
    std::array<QRadioButton*, 3> stops;
    QFrame* viewPanel;
    // Element 0 is HEX and element 1 is ASCII.
    std::array<QRadioButton*, 2> views;
    QFrame* fontPanel;
    QLabel* fontLabel;
    Com_bo* fontList;
    QFrame* dataPanel;
    QLabel* dataLabel;
    ButSam* clear;
    ButSam* save;
    ButSam* clipboard;
    QLabel* notice;
};

// Reads the literal as UTF-8, so the Cyrillic captions and plain object names are handled alike.
QString name(const char* n) {
    return QString::fromUtf8(n);
}

// A white, Tahoma-font group box with the given title, placed with the given rectangle. It is used
// for the speed, bits and stop-bit panels.
QGroupBox* groupPanel(QWidget* parent, const char* objectName, const char* title,
                      const PanelRect& twips) {
    auto* box = new QGroupBox(name(title), parent);
    box->setObjectName(name(objectName));
    box->setFont(Fonts::tahoma());
    Background::fill(box, Qt::white);
    place(box, twips);
    return box;
}

// Makes N options in one row, all with the same top, width and height 255. Option i is named
// indexed(group, i), takes captions[i] and sits at lefts[i]. So the array position equals the
// option index.
template <std::size_t N>
std::array<QRadioButton*, N> optionRow(QWidget* parent, const char* group,
                                       const std::array<const char*, N>& captions,
                                       const std::array<int, N>& lefts, int width, int top) {
    std::array<QRadioButton*, N> options{};
    for (std::size_t i = 0; i < N; ++i)
        options[i] = option(parent, indexed(group, int(i)), name(captions[i]),
                            PanelRect{lefts[i], top, width, 255}, Fonts::tahoma());
    return options;
}

// Creates the whole column top to bottom and fills every Column member except notice. The caller
// adds the notice afterwards, so that it is created last.
Column build(QWidget* area, const ColumnNames& n) {
    Column col{};
    col.frame = panel(area, name(n.frame), PanelRect{30, 30, 1830, 7435}, columnGrey);
    QWidget* f = col.frame;

    col.heading = label(f, indexed("Label8", n.headingIndex), name(n.heading),
                        PanelRect{60, 0, 1680, 240}, Fonts::tahoma(), Qt::AlignCenter);
    TextColour::set(col.heading, n.colour);

    col.portList = list(f, name(n.portList), PanelRect{60, 240, 1155, 285});
    col.connect =
        button(f, name(n.connect), QStringLiteral("Подключить"), PanelRect{60, 540, 1155, 285});
    col.scan = button(f, name(n.scan), QStringLiteral("Scan"), PanelRect{1260, 540, 465, 285});

    col.speedPanel = groupPanel(f, n.speedPanel, "Скорость обмена", PanelRect{60, 840, 1680, 1140});
    // Place p goes to column p / 4 and row p % 4. Example for port 1: place 5 holds option 4,
    // "19200". It is on the right, so left 810 and width 840, and its top is 240 + 210 × 1 = 450.
    for (int place = 0; place < 8; ++place) {
        const int index = (*n.speedPlaces)[place];
        const bool left = place < 4;
        const PanelRect at{left ? 90 : 810, 240 + 210 * (place % 4), left ? 720 : 840, 225};
        // The button is stored at its option index, not its place. Its object name also uses the
        // option index, so names stay in option order when the layout reorders them.
        col.speeds[index] = option(col.speedPanel, indexed(n.speedGroup, index),
                                   name((*n.speeds)[index]), at, Fonts::tahoma());
    }

    col.bitsPanel = groupPanel(f, n.bitsPanel, "Биты", PanelRect{60, 1965, 1680, 495});
    // The four bit options sit at lefts 15, 420, 795 and 1230, each 390 wide, at top 210 inside
    // the bits panel.
    col.bits = optionRow<4>(col.bitsPanel, n.bitsGroup, {"5", "6", "7", "8"}, {15, 420, 795, 1230},
                            390, 210);
    col.stopPanel = groupPanel(f, n.stopPanel, "Стоп биты", PanelRect{60, 2445, 1680, 480});
    col.stops =
        optionRow<3>(col.stopPanel, n.stopGroup, {"1", "1.5", "2"}, {15, 540, 1230}, 600, 210);

    col.viewPanel =
        panel(f, indexed("Picture21", n.viewPanelIndex), PanelRect{60, 2910, 1680, 315});
    col.views = optionRow<2>(col.viewPanel, n.viewGroup, {"HEX", "ASCII"}, {15, 795}, 780, 30);
    // Replaces the Tahoma default that optionRow gave the two view options with an 8.25-point bold
    // Tahoma. The HEX and ASCII colours follow.
    for (QRadioButton* view : col.views)
        view->setFont(Fonts::tahoma(8.25, true));
    TextColour::set(col.views[0], hexRed);
    TextColour::set(col.views[1], asciiPurple);

    col.fontPanel =
        panel(f, indexed("Picture21", n.fontPanelIndex), PanelRect{60, 3210, 1680, 375});
    col.fontLabel = label(col.fontPanel, name(n.fontLabel), QStringLiteral("Шрифт:"),
                          PanelRect{60, 45, 900, 285}, Fonts::tahoma());
    col.fontList = list(col.fontPanel, name(n.fontList), PanelRect{1020, 45, 555, 285});

    col.dataPanel = panel(f, name(n.dataPanel), PanelRect{60, 3570, 1680, 1230});
    QFont underlined = Fonts::tahoma();
    underlined.setUnderline(true);
    col.dataLabel = label(col.dataPanel, name(n.dataLabel), QStringLiteral("ДАННЫЕ:"),
                          PanelRect{120, 15, 1395, 225}, underlined);
    col.clear = button(col.dataPanel, name(n.clear), QStringLiteral("Очистить"),
                       PanelRect{120, 240, 1395, 285});
    col.save = button(col.dataPanel, name(n.save), QStringLiteral("Сохранить"),
                      PanelRect{120, 540, 1395, 285});
    col.clipboard = button(col.dataPanel, name(n.clipboard), QStringLiteral("CLIPBOARD"),
                           PanelRect{120, 840, 1395, 285});
    // The notice is still unset here and is filled by the caller.
    return col;
}

// Lies over the upper part of the column while shown, so it is made last.
QLabel* notice(QWidget* frame, const char* objectName) {
    QLabel* l = label(frame, name(objectName), QStringLiteral(" Выбранный COM порт уже открыт"),
                      PanelRect{60, 600, 1680, 2625}, Fonts::tahoma(8.25, true), Qt::AlignCenter);
    // Word wrap lets the message break over the tall box instead of being cut at the box's width.
    l->setWordWrap(true);
    Background::fill(l, Qt::white);
    TextColour::set(l, hexRed);
    l->setFrameShape(QFrame::Box);
    // Hidden from the start; other code is expected to show it when needed.
    l->hide();
    return l;
}

} // namespace

namespace SettingsColumnBuilder {

void buildPort1(QWidget* Picture1, MainControls& c) {
    // build must run first, because notice below needs col.frame as its parent.
    const Column col = build(Picture1, port1Names);
    c.Frame1 = col.frame;
    c.Label8[8] = col.heading;
    c.Combo1 = col.portList;
    c.ssxpbut1 = col.connect;
    c.Command0 = col.scan;
    c.Frame3 = col.speedPanel;
    c.comps_ports = col.speeds;
    c.Frame4 = col.bitsPanel;
    c.Bits = col.bits;
    c.Frame9 = col.stopPanel;
    c.stop_bit = col.stops;
    c.Picture21[0] = col.viewPanel;
    c.params = col.views;
    c.Picture21[1] = col.fontPanel;
    c.lblFont1 = col.fontLabel;
    c.Combo3 = col.fontList;
    c.pict_6 = col.dataPanel;
    c.lblData1 = col.dataLabel;
    c.Command2 = col.clear;
    c.Command4 = col.save;
    c.Command3 = col.clipboard;
    // Made after build has created every other child of the frame, so it is the topmost sibling.
    c.pct_err_port2 = notice(col.frame, port1Names.notice);
}

void buildPort2(QWidget* Picture8, MainControls& c) {
    const Column col = build(Picture8, port2Names);
    c.Frame2 = col.frame;
    c.Label8[13] = col.heading;
    c.Com_bo2 = col.portList;
    c.ButSam2 = col.connect;
    c.ButSam1 = col.scan;
    c.Picture26 = col.speedPanel;
    c.comps_ports2 = col.speeds;
    c.Frame7 = col.bitsPanel;
    c.Bits2 = col.bits;
    c.Frame8 = col.stopPanel;
    c.stop_bit2 = col.stops;
    c.Picture21[3] = col.viewPanel;
    c.params2 = col.views;
    c.Picture21[2] = col.fontPanel;
    c.lblFont2 = col.fontLabel;
    c.Combo6 = col.fontList;
    c.Picture19 = col.dataPanel;
    c.lblData2 = col.dataLabel;
    c.ButSam3 = col.clear;
    c.ButSam4 = col.save;
    c.ButSam5 = col.clipboard;
    // Same order as port 1: the notice is created last, over the column frame.
    c.pct_err_port1 = notice(col.frame, port2Names.notice);
}

} // namespace SettingsColumnBuilder
