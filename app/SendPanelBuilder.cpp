/*
 * Builds both ports' send panels in twips and stores each control into MainControls. A shared
 * helper lays out the heading, send field, paste and send buttons and "+CHR(13)", placing the
 * right-hand controls from the panel width. Each port then adds its own row below: port 1 adds the
 * byte generator row Picture4(4) with five slots and three modes, and port 2 adds a separator and
 * the cyclic-send row Picture4(0). Controls that need an open port start disabled.
 */
#include "app/SendPanelBuilder.h"
#include "controls/widgets/TextColour.h"

#include "app/BuilderKit.h"
#include "app/Fonts.h"
#include "app/MainControls.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "controls/widgets/PastePictures.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace BuilderKit;

namespace {

const QColor panelGrey(240, 240, 240);

// The parts both send panels share, placed for a panel width of W twips; the
// layout moves them as the panel's width changes.
struct SendLine {
    QFrame* panel;
    QLabel* heading;
    EntryField* text;
    ButSam* paste;
    ButSam* send;
    QCheckBox* chr13;
};

// The right-hand controls are offset from W so they keep to the right edge. For port 1's width of
// 11255, the check starts at 10135, paste at 9835 and send at 10195. The text field is 9745 wide,
// so it runs from 60 to 9805, leaving a 30-twip gap before paste.
SendLine sendLine(QWidget* area, const QString& panelName, const PanelRect& at,
                  const QString& suffix, const QString& textName, const QString& pasteName,
                  const QString& sendName, const QString& checkName) {
    SendLine s{};
    const int W = at.width;
    s.panel = panel(area, panelName, at, panelGrey);
    s.heading =
        label(s.panel, QStringLiteral("lblSend") % suffix, QStringLiteral("Отправка данных"),
              PanelRect{60, 30, 2400, 240}, Fonts::tahoma(8.25, true));
    s.chr13 = check(s.panel, checkName, QStringLiteral("+CHR(13)"),
                    PanelRect{W - 1120, 15, 1080, 255}, Fonts::tahoma());
    s.chr13->setToolTip(QStringLiteral("Отправлять перевод каретки"));
    s.text = field(s.panel, textName, PanelRect{60, 300, W - 1510, 255}, Fonts::arial(9));
    s.paste = button(s.panel, pasteName, QString(), PanelRect{W - 1420, 285, 315, 285});
    s.paste->setToolTipText(QStringLiteral("Вставить из буфера обмена"));
    s.paste->setPicture(pastePicture());
    s.paste->setPictureDisabled(pastePictureDisabled());
    s.paste->setPictureOffsetX(-15);
    s.paste->setPictureOffsetY(-9);
    s.send =
        button(s.panel, sendName, QStringLiteral("Отправить"), PanelRect{W - 1060, 285, 975, 285});
    // Closed port: nothing can be sent.
    s.paste->setEnabled(false);
    s.send->setEnabled(false);
    return s;
}

// Counters start showing "0", in counterBlue.
QLabel* counter(QWidget* parent, const QString& name, const PanelRect& at) {
    QLabel* l = label(parent, name, QStringLiteral("0"), at, Fonts::tahoma());
    TextColour::set(l, counterBlue);
    return l;
}

// Never shown. It is a named child of the panel that holds text for the send code.
QLineEdit* hiddenBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->hide();
    return box;
}

struct GeneratorSlot {
    QCheckBox* on;
    Com_bo* position;
    EntryField* byte;
};

// Slots sit 1500 twips apart. For slot 2, left is 3060, the list starts at 3315 and the byte field
// at 3930. The byte field's name comes from slot+1, so slots 0..4 give txtGenByte1..5. The check
// and list names are passed in because they do not follow the index.
GeneratorSlot generatorSlot(QWidget* row, int slot, const char* checkName, const char* listName) {
    const int left = 60 + 1500 * slot;
    GeneratorSlot s{};
    s.on = check(row, QString::fromLatin1(checkName), QString(), PanelRect{left, 375, 240, 255},
                 Fonts::tahoma());
    s.position = list(row, QString::fromLatin1(listName), PanelRect{left + 255, 360, 555, 285});
    s.byte = field(row, QStringLiteral("txtGenByte") % QString::number(slot + 1),
                   PanelRect{left + 870, 375, 420, 255}, Fonts::arial(9));
    s.byte->setEnabled(false); // shows the slot's byte only
    return s;
}

// Reads c.Picture4[4], so that row must already be stored. The interval list Com_bo4 is placed
// against the caption text that comes before the run of spaces in Check7's caption.
void buildGeneratorRow(MainControls& c) {
    QFrame* row = c.Picture4[4];
    c.Label4[6] = label(row, indexed("Label4", 6), QStringLiteral("ИЗМЕНЯТЬ БАЙТЫ:"),
                        PanelRect{60, 45, 1560, 240}, Fonts::tahoma(8.25, true));
    c.Check7 = check(row, QStringLiteral("Check7"),
                     QStringLiteral("Цикл с интервалом в                  мсек."),
                     PanelRect{1680, 30, 3900, 255}, Fonts::tahoma());
    c.Check7->setEnabled(false); // port 1 starts closed
    c.Com_bo4 = list(row, QStringLiteral("Com_bo4"), PanelRect{3300, 15, 705, 285});
    placeInCaptionGap(c.Com_bo4, c.Check7, QStringLiteral("Цикл с интервалом в "));
    c.lbl_counts5 = counter(row, QStringLiteral("lbl_counts5"), PanelRect{5640, 45, 900, 240});

    // The record keeps each slot's controls as separately named members, so each result is copied
    // out field by field.
    const GeneratorSlot s1 = generatorSlot(row, 0, "Check8", "Com_bo5");
    const GeneratorSlot s2 = generatorSlot(row, 1, "Check9", "Com_bo6");
    const GeneratorSlot s3 = generatorSlot(row, 2, "Check10", "Com_bo7");
    const GeneratorSlot s4 = generatorSlot(row, 3, "Check11", "Com_bo8");
    const GeneratorSlot s5 = generatorSlot(row, 4, "Check17", "Com_bo12");
    c.Check8 = s1.on;
    c.Com_bo5 = s1.position;
    c.txtGenByte1 = s1.byte;
    c.Check9 = s2.on;
    c.Com_bo6 = s2.position;
    c.txtGenByte2 = s2.byte;
    c.Check10 = s3.on;
    c.Com_bo7 = s3.position;
    c.txtGenByte3 = s3.byte;
    c.Check11 = s4.on;
    c.Com_bo8 = s4.position;
    c.txtGenByte4 = s4.byte;
    c.Check17 = s5.on;
    c.Com_bo12 = s5.position;
    c.txtGenByte5 = s5.byte;

    // The three modes sit on a second line at y 720, 1380 twips apart, below the slots at y
    // 360–375.
    static const std::array<const char*, 3> modes{"Инкремент", "Декремент", "Случайно"};
    for (int i = 0; i < 3; ++i)
        c.Opt2[i] = option(row, indexed("Opt2", i), QString::fromUtf8(modes[i]),
                           PanelRect{60 + 1380 * i, 720, 1320, 255}, Fonts::tahoma());
    c.Text5 = hiddenBox(row, QStringLiteral("Text5"));
}

// Reads c.Picture4[0], which buildPort2 stores just before the call. Com_bo3 is placed against
// Check3's caption text up to its gap, as in the generator row.
void buildCyclicRow(MainControls& c) {
    QFrame* row = c.Picture4[0];
    c.Check3 =
        check(row, QStringLiteral("Check3"),
              QStringLiteral("Циклическая отправка данных с интервалом в                  мсек."),
              PanelRect{60, 165, 5700, 255}, Fonts::tahoma());
    c.Check3->setEnabled(false); // port 2 starts closed
    c.Com_bo3 = list(row, QStringLiteral("Com_bo3"), PanelRect{3600, 150, 705, 285});
    placeInCaptionGap(c.Com_bo3, c.Check3,
                      QStringLiteral("Циклическая отправка данных с интервалом в "));
    c.lbl_counts = counter(row, QStringLiteral("lbl_counts"), PanelRect{5820, 180, 900, 240});
}

} // namespace

namespace SendPanelBuilder {

// Port 1's panel is 11255 twips wide at y 5690 inside Picture1. Its generator row is 11105 wide at
// x 60, leaving 90 twips on the right.
void buildPort1(QWidget* Picture1, MainControls& c) {
    // Placed for the window's first size; the layout keeps them in step.
    const SendLine s =
        sendLine(Picture1, QStringLiteral("Picture6"), PanelRect{1845, 5690, 11255, 1785},
                 QStringLiteral("1"), QStringLiteral("Text2"), QStringLiteral("ButSam7"),
                 QStringLiteral("Command1"), QStringLiteral("Check1"));
    c.Picture6 = s.panel;
    c.lblSend1 = s.heading;
    c.Text2 = s.text;
    c.ButSam7 = s.paste;
    c.Command1 = s.send;
    c.Check1 = s.chr13;
    c.txt_input = hiddenBox(s.panel, QStringLiteral("txt_input"));

    // Stored before buildGeneratorRow, because that function looks the row up in the record.
    c.Picture4[4] = panel(s.panel, indexed("Picture4", 4), PanelRect{60, 660, 11105, 1065});
    buildGeneratorRow(c);
}

void buildPort2(QWidget* Picture8, MainControls& c) {
    const SendLine s =
        sendLine(Picture8, QStringLiteral("Picture16"), PanelRect{30, 6100, 6348, 1380},
                 QStringLiteral("2"), QStringLiteral("Text4"), QStringLiteral("ButSam8"),
                 QStringLiteral("ButSam6"), QStringLiteral("Check2"));
    c.Picture16 = s.panel;
    c.lblSend2 = s.heading;
    c.Text4 = s.text;
    c.ButSam8 = s.paste;
    c.ButSam6 = s.send;
    c.Check2 = s.chr13;
    c.txt_input2 = hiddenBox(s.panel, QStringLiteral("txt_input2"));

    // A horizontal rule of height 0, 6153 twips long, running from x 60 to 6213. Its length is the
    // panel width 6348 less margins of 60 and 135.
    c.Line100 = line(s.panel, QStringLiteral("Line100"), PanelRect{60, 645, 6348 - 135 - 60, 0});
    // Stored before buildCyclicRow reads it. At x 60 and 6198 wide, the row ends at 6258.
    c.Picture4[0] = panel(s.panel, indexed("Picture4", 0), PanelRect{60, 720, 6198, 600});
    buildCyclicRow(c);
}

} // namespace SendPanelBuilder
