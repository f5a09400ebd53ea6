/*
 * Builds the status row above each port's terminal. For each port it creates the connection label,
 * a panel of seven modem-line indicators and the packet-time caption with its list. Port 1 then
 * gets the "2 терминал" check and a hidden mode badge. Port 2 instead gets the view options, the
 * end check, separators, the packet counter and a hidden bad-packet label. Each created widget is
 * stored straight into its MainControls member, and the indicator arrays are unpacked by position.
 */
#include "app/StatusRowBuilder.h"
#include "controls/widgets/TextColour.h"

#include "app/BuilderKit.h"
#include "app/Fonts.h"
#include "app/MainControls.h"
#include "controls/widgets/Com_bo.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include <array>

using namespace BuilderKit;

namespace {

const QColor closedRed(255, 0, 0);
const QColor badgeYellow(255, 255, 0);
const QString timeCaption = QStringLiteral("Time:                ms");
const QString timeBeforeGap = QStringLiteral("Time: ");

// CD, CTS, DSR, RTS, DTR, Rx, Tx from left to right, each 13 x 13 pixels.
std::array<QLabel*, 7> indicators(QFrame* row, const QString& suffix) {
    // The order of this list fixes the order of the returned array, which buildPort1 and
    // buildPort2 unpack by index.
    static const std::array<const char*, 7> lines{"CD", "CTS", "DSR", "RTS", "DTR", "Rx", "Tx"};
    std::array<QLabel*, 7> leds{};
    for (int i = 0; i < 7; ++i) {
        const QString line = QString::fromLatin1(lines[i]);
        auto* led = new QLabel(row);
        // The suffix is empty for port 1 and "2" for port 2, giving names such as imgRx and
        // imgRx2.
        led->setObjectName(QStringLiteral("img") % line % suffix);
        led->setToolTip(line);
        led->setFrameShape(QFrame::Box);
        led->setLineWidth(1);
        led->setScaledContents(true);
        // Indicator i starts at 30 + 210·i. Example: Tx, i = 6, starts at 1290 and ends at 1485,
        // inside the 1545-wide indicator panel.
        place(led, PanelRect{30 + 210 * i, 30, 195, 195});
        // Rx and Tx change picture with every packet. A fixed size spares the
        // row a layout pass for each change, and a filled background spares
        // it a repaint behind the picture.
        led->setFixedSize(led->size());
        led->setAutoFillBackground(true);
        leds[i] = led;
    }
    return leds;
}

// Starts with the closed-port text in red; other code changes it as the port opens and closes.
QLabel* statusLabel(QWidget* row, const QString& name) {
    QLabel* l = label(row, name, QStringLiteral("COM порт закрыт"), PanelRect{60, 60, 1500, 315},
                      Fonts::tahoma(9), Qt::AlignCenter);
    TextColour::set(l, closedRed);
    return l;
}

// Returns the list and hands back the caption through the reference, so each caller can store both
// in its own MainControls members.
Com_bo* packetTime(QWidget* row, const QString& labelName, const QString& listName,
                   QLabel*& caption) {
    caption = label(row, labelName, timeCaption, PanelRect{3240, 60, 1500, 315}, Fonts::tahoma());
    Com_bo* list = BuilderKit::list(row, listName, PanelRect{3660, 75, 615, 285});
    // The list is placed from the caption's position and the text before the gap in the caption,
    // so it sits inside the row of spaces in timeCaption.
    placeInCaptionGap(list, caption, timeBeforeGap);
    return list;
}

} // namespace

namespace StatusRowBuilder {

void buildPort1(QWidget* Picture1, MainControls& c) {
    c.Picture3 = panel(Picture1, QStringLiteral("Picture3"), PanelRect{1845, 30, 11255, 435});
    c.Label_Connect = statusLabel(c.Picture3, QStringLiteral("Label_Connect"));

    c.picLED = panel(c.Picture3, QStringLiteral("picLED"), PanelRect{1620, 105, 1545, 255});
    const auto leds = indicators(c.picLED, QString());
    c.imgCD = leds[0];
    c.imgCTS = leds[1];
    c.imgDSR = leds[2];
    c.imgRTS = leds[3];
    c.imgDTR = leds[4];
    c.imgRx = leds[5];
    c.imgTx = leds[6];

    c.Com_bo1 =
        packetTime(c.Picture3, QStringLiteral("lblTime1"), QStringLiteral("Com_bo1"), c.lblTime1);
    c.Both_term = check(c.Picture3, QStringLiteral("Both_term"), QStringLiteral("2 терминал"),
                        PanelRect{4740, 90, 1500, 255}, Fonts::tahoma());

    // The badge lies over the status label while shown.
    c.pct_outs =
        panel(c.Picture3, QStringLiteral("pct_outs"), PanelRect{45, 90, 615, 255}, badgeYellow);
    // Fills the whole badge, so the centred text sits in the middle of the yellow panel.
    c.Label9 = label(c.pct_outs, QStringLiteral("Label9"), QStringLiteral("ASCII"),
                     PanelRect{0, 0, 615, 255}, Fonts::tahoma(8.25, true), Qt::AlignCenter);
    // Created hidden; when shown it covers the left part of Label_Connect.
    c.pct_outs->hide();
}

void buildPort2(QWidget* Picture8, MainControls& c) {
    c.Picture20 = panel(Picture8, QStringLiteral("Picture20"), PanelRect{1845, 30, 4538, 435});
    c.Label_Connect2 = statusLabel(c.Picture20, QStringLiteral("Label_Connect2"));

    c.Picture10 = panel(c.Picture20, QStringLiteral("Picture10"), PanelRect{1620, 105, 1545, 255});
    const auto leds = indicators(c.Picture10, QStringLiteral("2"));
    c.imgCD2 = leds[0];
    c.imgCTS2 = leds[1];
    c.imgDSR2 = leds[2];
    c.imgRTS2 = leds[3];
    c.imgDTR2 = leds[4];
    c.imgRx2 = leds[5];
    c.imgTx2 = leds[6];

    c.Combo4 =
        packetTime(c.Picture20, QStringLiteral("lblTime2"), QStringLiteral("Combo4"), c.lblTime2);

    // Width 0 and height 345 make a vertical separator before the view options.
    c.lineView2 = line(c.Picture20, QStringLiteral("lineView2"), PanelRect{4800, 45, 0, 345});
    c.Option1[0] = option(c.Picture20, indexed("Option1", 0), QStringLiteral("Text Box"),
                          PanelRect{5040, 90, 960, 255}, Fonts::tahoma());
    c.Option1[1] = option(c.Picture20, indexed("Option1", 1), QStringLiteral("List Box"),
                          PanelRect{6060, 90, 840, 255}, Fonts::tahoma());
    c.Check6 = check(c.Picture20, QStringLiteral("Check6"), QStringLiteral("В конец"),
                     PanelRect{6960, 90, 960, 255}, Fonts::tahoma());
    c.Check6->hide(); // only with the list view
    // A second vertical separator, between the end check and the packet counter.
    c.lineCount2 = line(c.Picture20, QStringLiteral("lineCount2"), PanelRect{7980, 45, 0, 345});

    c.Label4[5] = label(c.Picture20, indexed("Label4", 5), QStringLiteral("Получено пакетов/байт:"),
                        PanelRect{8100, 90, 1935, 255}, Fonts::tahoma());
    c.Label4[7] = label(c.Picture20, indexed("Label4", 7), QStringLiteral("000/000"),
                        PanelRect{10080, 90, 1500, 255}, Fonts::tahoma(8.25, true));
    // Beside the packet counter; shown only while port 2 checks its packets.
    c.lblBadPackets = label(c.Picture20, QStringLiteral("lblBadPackets"), QString(),
                            PanelRect{11640, 90, 1500, 255}, Fonts::tahoma(8.25, true));
    // Sets the label's own palette text colour to red, and it is still hidden at this point.
    QPalette red = c.lblBadPackets->palette();
    red.setColor(QPalette::WindowText, QColor(220, 0, 0));
    c.lblBadPackets->setPalette(red);
    c.lblBadPackets->hide();
}

} // namespace StatusRowBuilder
