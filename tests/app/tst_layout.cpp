/*
 * Tests the main window's layout in two layers. The first is MainLayout::compute, a pure function
 * from a LayoutInput given in twips to a LayoutResult. The second is the widget tree from
 * buildMainControls, checked for names, parents, captions, pixel geometry and initial enabled and
 * visible state. MainLayoutApply::run is checked by reading the input back from a real form and
 * comparing widget geometry with the computed panels after Twips::toPixels. Data-driven slots pair
 * with a _data slot whose columns QFETCH reads by name. MacrosToggle is checked for a show/hide
 * round trip of the macros bar.
 */
#include "app/MacrosToggle.h"
#include "app/MainFormBuilder.h"
#include "app/MainLayoutApply.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "controls/widgets/Twips.h"
#include "layout/MainLayout.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

// Lets PanelRect serve as a QTest column type and be fetched with QFETCH in
// controlsAreNamedCaptionedAndPlaced.
Q_DECLARE_METATYPE(PanelRect)

namespace {

// The heights the design gives the panels the layout keeps.
LayoutPanels designedPanels() {
    // Only these fields are set; every other rectangle keeps what a default LayoutPanels holds, so
    // expected values below come from these heights and the window size.
    LayoutPanels p;
    p.Pict_graf.height = 2055;
    p.Pict_tablo.height = 1425;
    p.Picture6.height = 1785;
    p.Picture3.height = 435;
    p.Picture16.height = 1380;
    p.Picture7.height = 1425;
    // port2AreaIsLaidOutEvenWhenHidden checks Line100 by its right edge, left plus width, so a
    // fixed left keeps that check tied to one expected width.
    p.Line100.left = 60;
    return p;
}

// minimized stays at its default here; only minimizedWindowKeepsEverything sets it.
LayoutInput input(int W, int H, LayoutMode mode) {
    LayoutInput in;
    in.W = W;
    in.H = H;
    // At most one of the three flags is set, and Single sets none, so a mode maps to a single flag
    // combination.
    in.graphPanelVisible = mode == LayoutMode::GraphPanel;
    in.boardPanelVisible = mode == LayoutMode::BoardPanel;
    in.bothTerminals = mode == LayoutMode::BothTerminals;
    in.current = designedPanels();
    return in;
}

} // namespace

// Slots up to tooSmallPlacementsAreSkippedOneByOne test MainLayout::compute alone; those from
// controlsAreNamedCaptionedAndPlaced on build the real widgets.
class LayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void portAreas_data();
    void portAreas();
    void bottomPanelTakesItsHeightOffTheAreas_data();
    void bottomPanelTakesItsHeightOffTheAreas();
    void boardsFollowThePort2Area();
    void bottomPanelModeLeavesPort2VisibilityAlone();
    void port1AreaFollowsItsWidth();
    void port2AreaIsLaidOutEvenWhenHidden();
    void minimizedWindowKeepsEverything();
    void tooSmallPlacementsAreSkippedOneByOne();

    void controlsAreNamedCaptionedAndPlaced_data();
    void controlsAreNamedCaptionedAndPlaced();
    void objectNamesAreUnique();
    void captionsAndValuesAreReadableWhole();
    void windowStartsInItsInitialState();
    void layoutMovesTheRealPanels();
    void tinyWindowKeepsPanelsThatWouldNotFit();
    void macrosToggleRoundTrip_data();
    void macrosToggleRoundTrip();
};

void LayoutTest::portAreas_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("port1Width");
    QTest::addColumn<int>("port2Left");
    QTest::addColumn<int>("port2Width");
    const int single = int(LayoutMode::Single);
    const int both = int(LayoutMode::BothTerminals);
    const int graph = int(LayoutMode::GraphPanel);
    const int board = int(LayoutMode::BoardPanel);
    // Single mode leaves the hidden port-2 area where it was.
    QTest::newRow("single") << single << 13395 << 13145 << 0 << 0;
    // Port 2 starts 15 twips after port 1, and its width is W minus its left minus 245: 13395
    // halves down to 6697, 6697 + 15 = 6712, and 13395 - 6712 - 245 = 6438.
    QTest::newRow("both, odd width cut") << both << 13395 << 6697 << 6712 << 6438;
    QTest::newRow("both, even width") << both << 13396 << 6698 << 6713 << 6438;
    // Port 1 takes two fifths of W cut down: 13395 * 2 / 5 = 5358, and port 2 width is 13395 -
    // 5373 - 245 = 7777; at 13396 the 5358.4 is cut to 5358, so port 2 gains the extra twip.
    QTest::newRow("mini graphs") << graph << 13395 << 5358 << 5373 << 7777;
    QTest::newRow("mini graphs, fraction cut") << graph << 13396 << 5358 << 5373 << 7778;
    // 13399 * 2 / 5 = 5359.6 is cut to 5359, giving port 2 a width of 13399 - 5374 - 245 = 7780.
    QTest::newRow("boards") << board << 13399 << 5359 << 5374 << 7780;
}

void LayoutTest::portAreas() {
    QFETCH(int, mode);
    QFETCH(int, W);
    QFETCH(int, port1Width);
    QFETCH(int, port2Left);
    QFETCH(int, port2Width);
    // The height is fixed at 8100 because these rows vary only the width.
    const LayoutResult r = MainLayout::compute(input(W, 8100, LayoutMode(mode)));
    QCOMPARE(int(r.mode), mode);
    QCOMPARE(r.panels.Picture1.left, 0);
    QCOMPARE(r.panels.Picture1.width, port1Width);
    QCOMPARE(r.panels.Picture8.left, port2Left);
    QCOMPARE(r.panels.Picture8.width, port2Width);
    // Frame1 keeps a fixed place and width, and its height follows the port-1 area, 75 twips
    // shorter.
    QCOMPARE(r.panels.Frame1, (PanelRect{30, 30, 1830, r.panels.Picture1.height - 75}));
}

void LayoutTest::bottomPanelTakesItsHeightOffTheAreas_data() {
    QTest::addColumn<bool>("graph");
    QTest::addColumn<int>("panelHeight");
    QTest::newRow("mini graphs") << true << 2055;
    QTest::newRow("boards") << false << 1425;
}

void LayoutTest::bottomPanelTakesItsHeightOffTheAreas() {
    QFETCH(bool, graph);
    QFETCH(int, panelHeight);
    const LayoutResult r = MainLayout::compute(
        input(13395, 8100, graph ? LayoutMode::GraphPanel : LayoutMode::BoardPanel));
    const PanelRect& P = graph ? r.panels.Pict_graf : r.panels.Pict_tablo;
    // The panel spans the area height exactly: with the graphs, 8100 - 2055 - 590 = 5455 is both
    // the panel top and the height of each port area.
    QCOMPARE(P, (PanelRect{0, 8100 - panelHeight - 590, 13135, panelHeight}));
    QCOMPARE(r.panels.Picture1.height, 8100 - 590 - panelHeight);
    QCOMPARE(r.panels.Picture8.height, 8100 - 590 - panelHeight);
    QCOMPARE(r.panels.Frame1.height, 8100 - 665 - panelHeight);
    // Picture13 is 150 twips narrower than the window, 13395 - 150.
    QCOMPARE(r.panels.Picture13.width, 13245);
}

void LayoutTest::boardsFollowThePort2Area() {
    LayoutInput in = input(13395, 8100, LayoutMode::BoardPanel);
    for (auto& board : in.current.pictur_tablo)
        board = PanelRect{999, 45, 2295, 1335};
    // Every board starts at left 999, so any other left in the result comes from the layout.
    const LayoutResult r = MainLayout::compute(in);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(r.panels.pictur_tablo[k], (PanelRect{5373 + 2340 * k, 45, 2295, 1335}));

    // With the graphs shown the boards stay where they are.
    in.graphPanelVisible = true;
    // With both bottom-panel flags set, the boards come back exactly as given.
    QCOMPARE(MainLayout::compute(in).panels.pictur_tablo, in.current.pictur_tablo);
}

// picture8Visible is optional: Single gives false, BothTerminals gives true, and either
// bottom-panel mode gives no value, which leaves the widget's visibility as it is.
void LayoutTest::bottomPanelModeLeavesPort2VisibilityAlone() {
    QCOMPARE(MainLayout::compute(input(13395, 8100, LayoutMode::Single)).picture8Visible,
             std::optional<bool>(false));
    QCOMPARE(MainLayout::compute(input(13395, 8100, LayoutMode::BothTerminals)).picture8Visible,
             std::optional<bool>(true));
    QVERIFY(!MainLayout::compute(input(13395, 8100, LayoutMode::GraphPanel)).picture8Visible);
    QVERIFY(!MainLayout::compute(input(13395, 8100, LayoutMode::BoardPanel)).picture8Visible);
}

// In Single mode port 1 is 13395 - 250 = 13145 wide and 8100 - 590 = 7510 high; the settings
// column takes 1890, so the right-hand panels are 13145 - 1890 = 11255 wide.
void LayoutTest::port1AreaFollowsItsWidth() {
    const LayoutPanels p = MainLayout::compute(input(13395, 8100, LayoutMode::Single)).panels;
    // Picture6 ends 35 twips above the area bottom: top 7510 - 1820 = 5690, and 5690 + 1785 =
    // 7475.
    QCOMPARE(p.Picture6, (PanelRect{1845, 7510 - 1820, 11255, 1785}));
    QCOMPARE(p.Picture3, (PanelRect{1845, 30, 11255, 435}));
    // Picture2 starts below Picture3 and its height stops 420 above Picture6's top, 5690 - 420 =
    // 5270; txtTerminal then fits 150 twips inside it on each axis.
    QCOMPARE(p.Picture2, (PanelRect{1845, 450, 11255, 5690 - 420}));
    QCOMPARE(p.Picture4[4].width, 11255 - 150);
    QCOMPARE(p.txtTerminal.width, 11255 - 150);
    QCOMPARE(p.txtTerminal.height, 5270 - 150);
    QCOMPARE(p.Command1.left, 11255 - 1060);
    QCOMPARE(p.ButSam7.left, 11255 - 1060 - 360);
    QCOMPARE(p.Text2.width, 11255 - 1510);
    QCOMPARE(p.Check1.left, 11255 - 1120);
}

void LayoutTest::port2AreaIsLaidOutEvenWhenHidden() {
    LayoutInput in = input(13395, 8100, LayoutMode::Single);
    in.current.Picture8 = PanelRect{6712, 0, 6438, 7510};
    const LayoutPanels p = MainLayout::compute(in).panels;
    // Single mode leaves the hidden area's own rectangle as it was, but its contents are still
    // placed from that rectangle.
    QCOMPARE(p.Picture8, in.current.Picture8);
    // Frame2 is 2700 shorter than the area, 7510 - 2700 = 4810.
    QCOMPARE(p.Frame2, (PanelRect{30, 30, 1830, 7510 - 2700}));
    QCOMPARE(p.Picture20, (PanelRect{1845, 30, 6438 - 1900, 0}));
    // Picture16 is 90 narrower than the area, 6438 - 90 = 6348; the buttons and fields below are
    // measured from that width.
    QCOMPARE(p.Picture16, (PanelRect{30, 6100, 6348, 1380}));
    QCOMPARE(p.Picture7, (PanelRect{30, 6100 - 1425 + 15, 6348, 1425}));
    // Picture7 overlaps Picture16 by 15, top 6100 - 1425 + 15 = 4690; Picture11 stops 435 above
    // it, height 4255, and is 6438 - 1900 = 4538 wide.
    QCOMPARE(p.Picture11, (PanelRect{1845, 450, 4538, 4690 - 435}));
    QCOMPARE(p.txtTerminal2, (PanelRect{60, 60, 4538 - 150, 4255 - 150}));
    QCOMPARE(p.List1, (PanelRect{60, 60, 4538 - 150, 4255 - 90}));
    QCOMPARE(p.ButSam6.left, 6348 - 1060);
    QCOMPARE(p.ButSam8.left, 6348 - 1420);
    QCOMPARE(p.Text4.width, 6348 - 1510);
    QCOMPARE(p.Check2.left, 6348 - 1120);
    QCOMPARE(p.Line100.left + p.Line100.width, 6348 - 135);
    QCOMPARE(p.Picture4[2].width, 6198);
    QCOMPARE(p.Picture4[1].width, 6198);
    QCOMPARE(p.Picture4[5].width, 6348 - 3690);
    QCOMPARE(p.Picture4[0].width, 6198);
}

void LayoutTest::minimizedWindowKeepsEverything() {
    LayoutInput in = input(13395, 8100, LayoutMode::BothTerminals);
    in.current.Picture1 = PanelRect{0, 0, 4000, 3000};
    in.minimized = true;
    const LayoutResult r = MainLayout::compute(in);
    // A minimized window gives back the current panels unchanged, even a Picture1 that differs
    // from the designed layout, and gives no port-2 visibility.
    QCOMPARE(r.panels, in.current);
    QVERIFY(!r.picture8Visible);
}

void LayoutTest::tooSmallPlacementsAreSkippedOneByOne() {
    LayoutInput in = input(13395, 8100, LayoutMode::Single);
    // The full-size result becomes the current layout, so any placement that is skipped below
    // shows up as a rectangle equal to big.
    const LayoutPanels big = MainLayout::compute(in).panels;

    // Wide enough for the port-1 area, too low for the settings column.
    in.W = 3000;
    in.H = 600;
    in.current = big;
    LayoutPanels p = MainLayout::compute(in).panels;
    // 3000 - 250 = 2750 wide and 600 - 590 = 10 high; Frame1 would get 10 - 75 = -65 and so keeps
    // its rectangle.
    QCOMPARE(p.Picture1, (PanelRect{0, 0, 2750, 10}));
    QCOMPARE(p.Frame1, big.Frame1);
    // Picture6 still fits in width: it moves up, above the top of Picture1.
    QCOMPARE(p.Picture6, (PanelRect{1845, 10 - 1820, 2750 - 1890, 1785}));
    // The width 2750 - 1890 = 860 is positive, so it is applied even though the top 10 - 1820 =
    // -1810 is negative.
    QCOMPARE(p.Picture3.width, 860);
    // Picture2 would get a negative height: it keeps its place and size.
    QCOMPARE(p.Picture2, big.Picture2);
    QCOMPARE(p.Text2.width, big.Text2.width);
    // A negative left, 860 - 1060 = -200, is still applied, while Text2, whose width 860 - 1510
    // would be negative, keeps its old width.
    QCOMPARE(p.Command1.left, 860 - 1060);

    // Too narrow even for the settings column: every width-dependent
    // placement keeps its old rectangle.
    in.W = 200;
    // 200 - 250 leaves port 1 a negative width, so every placement that depends on it is kept.
    in.H = 8100;
    in.current = big;
    p = MainLayout::compute(in).panels;
    QCOMPARE(p.Picture1, big.Picture1);
    QCOMPARE(p.Frame1, big.Frame1);
    QCOMPARE(p.Picture6, big.Picture6);
    QCOMPARE(p.txtTerminal, big.txtTerminal);
}

namespace {

// Each field is converted separately with w as the reference widget, so every edge is rounded on
// its own, as the layout code does.
QRect twipsToPixels(const QWidget& w, const PanelRect& r) {
    const auto px = [&w](int t) { return Twips::toPixels(t, w); };
    return QRect(px(r.left), px(r.top), px(r.width), px(r.height));
}

// The casts are tried in this order, and any other widget type yields an empty string, so rows
// with an empty caption also pass for widgets that have no caption.
QString captionOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* butSam = qobject_cast<const ButSam*>(w))
        return butSam->Caption();
    return {};
}

} // namespace

// The row's name is both the data tag and the objectName looked up; group elements carry their
// index in parentheses, and the rectangle is in twips relative to the named parent.
void LayoutTest::controlsAreNamedCaptionedAndPlaced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<PanelRect>("twips");
    const auto row = [](const char* name, const char* parent, const char* caption, PanelRect r) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(parent)
                            << QString::fromUtf8(caption) << r;
    };
    row("Command0", "Frame1", "Scan", PanelRect{1260, 540, 465, 285});
    row("ButSam1", "Frame2", "Scan", PanelRect{1260, 540, 465, 285});
    row("ssxpbut1", "Frame1", "Подключить", PanelRect{60, 540, 1155, 285});
    row("Com_bo2", "Frame2", "", PanelRect{60, 240, 1155, 285});
    row("Label8(8)", "Frame1", "COM ПОРТ 1", PanelRect{60, 0, 1680, 240});
    row("comps_ports(6)", "Frame3", "115200", PanelRect{810, 870, 840, 225});
    row("comps_ports(7)", "Frame3", "1200", PanelRect{90, 240, 720, 225});
    row("comps_ports2(6)", "Picture26", "57600", PanelRect{810, 660, 840, 225});
    row("Bits(3)", "Frame4", "8", PanelRect{1230, 210, 390, 255});
    row("stop_bit2(1)", "Frame8", "1.5", PanelRect{540, 210, 600, 255});
    row("params(1)", "Picture21(0)", "ASCII", PanelRect{795, 30, 780, 255});
    row("Combo6", "Picture21(2)", "", PanelRect{1020, 45, 555, 285});
    row("Command3", "pict_6", "CLIPBOARD", PanelRect{120, 840, 1395, 285});
    row("U_macros(2)", "pict_7", "", PanelRect{30, 1170, 1185, 255});
    row("s_macros(2)", "pict_7", "M1", PanelRect{1260, 1170, 315, 255});
    row("Label_Connect", "Picture3", "COM порт закрыт", PanelRect{60, 60, 1500, 315});
    row("picLED", "Picture3", "", PanelRect{1620, 105, 1545, 255});
    row("imgTx2", "Picture10", "", PanelRect{1290, 30, 195, 195});
    row("Both_term", "Picture3", "2 терминал", PanelRect{4740, 90, 1500, 255});
    row("Option1(1)", "Picture20", "List Box", PanelRect{6060, 90, 840, 255});
    row("Label4(5)", "Picture20", "Получено пакетов/байт:", PanelRect{8100, 90, 1935, 255});
    row("Label4(7)", "Picture20", "000/000", PanelRect{10080, 90, 1500, 255});
    row("pct_err_port2", "Frame1", " Выбранный COM порт уже открыт",
        PanelRect{60, 600, 1680, 2625});
    row("pct_mn_1", "Frame1", "", PanelRect{600, 7740, 555, 135});
}

void LayoutTest::controlsAreNamedCaptionedAndPlaced() {
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QString, caption);
    QFETCH(PanelRect, twips);
    QWidget form;
    const auto c = buildMainControls(&form);
    // findChild searches the whole tree, and a missing name fails here with the name printed
    // before the widget is used.
    const auto* w = form.findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    QCOMPARE(captionOf(w), caption);
    // The expected pixels come from the same twips-to-pixel conversion the builder is checked
    // against, using the widget itself as the reference.
    QCOMPARE(w->geometry(), twipsToPixels(*w, twips));
}

void LayoutTest::objectNamesAreUnique() {
    QWidget form;
    const auto c = buildMainControls(&form);
    QSet<QString> seen;
    int named = 0;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Unnamed widgets and Qt's own children named with a qt_ prefix are left out of the
        // uniqueness check.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
        ++named;
    }
    // Every group element carries its index.
    for (int i = 0; i < 8; ++i) {
        // Both groups are checked for indices 0 to 7.
        QCOMPARE(c->comps_ports[i]->objectName(), QStringLiteral("comps_ports(%1)").arg(i));
        QCOMPARE(c->comps_ports2[i]->objectName(), QStringLiteral("comps_ports2(%1)").arg(i));
    }
    // The count guards against the loop passing because almost nothing was named.
    QVERIFY(named > 150);
}

// At the design's sizes, in the window's fonts, no caption is cut: every
// label, check box and option is as wide as its text needs, and the
// mini-graph value fields show a whole byte.
void LayoutTest::captionsAndValuesAreReadableWhole() {
    QWidget form;
    const auto c = buildMainControls(&form);
    QStringList cut;
    // Only check boxes and radio buttons that have text are measured.
    for (const QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
        const bool isCheck = qobject_cast<const QCheckBox*>(b);
        if ((!isCheck && !qobject_cast<const QRadioButton*>(b)) || b->text().isEmpty())
            continue;
        // A box in a layout gets its width when the window is laid out.
        if (b->parentWidget()->layout())
            continue;
        // Where the style puts the caption beside the indicator.
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        // The contents sub-element is the space the style leaves for the caption beside the
        // indicator, so the text must fit in that, not in the whole button.
        const QRect text = b->style()->subElementRect(
            isCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, b);
        if (b->fontMetrics().horizontalAdvance(b->text()) > text.width())
            cut << b->objectName() + " " + b->text();
    }
    for (const QLabel* l : form.findChildren<QLabel*>()) {
        // Word-wrapped labels can break their text and pixmap labels show no text, so neither is
        // measured.
        if (l->text().isEmpty() || l->wordWrap() || l->pixmap().isNull() == false)
            continue;
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            cut << l->objectName() + " " + l->text();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    // Only the fields whose object name starts with txtGraphValue are measured.
    for (const EntryField* value : form.findChildren<EntryField*>()) {
        if (!value->objectName().startsWith(QLatin1String("txtGraphValue")))
            continue;
        const QLineEdit* box = value->lineEdit();
        // QLineEdit keeps 2 pixels free on either side of its text.
        QVERIFY2(box->fontMetrics().horizontalAdvance(QStringLiteral("AA")) <= box->width() - 4,
                 qPrintable(value->objectName()));
    }
}

// Checks the state buildMainControls leaves before any layout run: which panels are hidden, which
// controls are disabled, the connect caption, the red status colour and the zeroed counters.
void LayoutTest::windowStartsInItsInitialState() {
    QWidget form;
    const auto c = buildMainControls(&form);
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             c->Picture8, c->Pict_graf, c->Pict_tablo, c->pct_outs, c->pct_err_port1,
             c->pct_err_port2, c->List1, c->Check6, c->txt_input, c->txt_input2, c->ssound})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QVERIFY(!c->pict_7->isHidden());
    QVERIFY(!c->txtTerminal2->isHidden());
    QVERIFY(!c->Check1->isHidden());
    QVERIFY(!c->Both_term->isChecked());

    for (QWidget* off : std::initializer_list<QWidget*>{
             c->Command1, c->ButSam7, c->ButSam6, c->ButSam8, c->Check7, c->Check3, c->s_macros[0],
             c->s_macros[4], c->txtGenByte1, c->txtGraphValue3})
        QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
    for (QWidget* on : std::initializer_list<QWidget*>{c->Combo1, c->Command0, c->Frame4, c->Frame9,
                                                       c->Com_bo2, c->ButSam1})
        QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));

    QCOMPARE(c->ssxpbut1->Caption(), QStringLiteral("Подключить"));
    QCOMPARE(c->Label_Connect2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // A radio button can be checked only if it has no object name.
    for (QRadioButton* o : form.findChildren<QRadioButton*>()) {
        if (o->objectName().isEmpty())
            continue; // the board rows' width choice starts at "1"
        QVERIFY2(!o->isChecked(), qPrintable(o->objectName()));
    }
    for (QLabel* counter : {c->lbl_counts, c->lbl_counts2, c->lbl_counts3, c->lbl_counts5})
        QCOMPARE(counter->text(), QStringLiteral("0"));
}

// The form is sized to the designed 13395 by 8100 twips so readInput sees the same window as the
// pure tests.
void LayoutTest::layoutMovesTheRealPanels() {
    QWidget form;
    const auto c = buildMainControls(&form);
    form.resize(Twips::toPixels(13395, form), Twips::toPixels(8100, form));
    // The input is read once before any run; only its W and H are used for the later expectations,
    // which stay the same as the mode changes.
    const LayoutInput in = MainLayoutApply::readInput(form, *c);

    // No mode is set yet, so this is Single: port 2 is hidden and the panels match a direct
    // compute.
    MainLayoutApply::run(form, *c);
    QVERIFY(c->Picture8->isHidden());
    const LayoutPanels single = MainLayout::compute(in).panels;
    QCOMPARE(c->Picture1->geometry(), twipsToPixels(form, single.Picture1));
    QCOMPARE(c->Picture6->geometry(), twipsToPixels(form, single.Picture6));

    c->Both_term->setChecked(true);
    MainLayoutApply::run(form, *c);
    QVERIFY(!c->Picture8->isHidden());
    // Checking Both_term switches to BothTerminals on the next run, which shows port 2 at half
    // width plus 15.
    QCOMPARE(c->Picture1->width(), Twips::toPixels(MainLayout::halfWidth(in.W), form));
    QCOMPARE(c->Picture8->x(), Twips::toPixels(MainLayout::halfWidth(in.W) + 15, form));

    c->Pict_graf->show();
    MainLayoutApply::run(form, *c);
    // Showing Pict_graf is enough for the next run to pick the graph mode, so run reads the mode
    // from widget visibility.
    QCOMPARE(c->Picture1->width(), Twips::toPixels(MainLayout::twoFifthsWidth(in.W), form));
    QCOMPARE(c->Pict_graf->y(), Twips::toPixels(in.H - 2055 - 590, form));
    // Graph mode gives no port-2 visibility, so Picture8 stays shown from the previous run.
    QVERIFY(!c->Picture8->isHidden());
}

void LayoutTest::tinyWindowKeepsPanelsThatWouldNotFit() {
    QWidget form;
    const auto c = buildMainControls(&form);
    form.resize(Twips::toPixels(13395, form), Twips::toPixels(8100, form));
    MainLayoutApply::run(form, *c);
    const QRect frame1 = c->Frame1->geometry();
    const QRect picture6 = c->Picture6->geometry();

    // At 10 by 10 pixels every size-dependent placement would go negative, so both widgets must
    // keep their full-size geometry.
    form.resize(10, 10);
    MainLayoutApply::run(form, *c);
    QCOMPARE(c->Frame1->geometry(), frame1);
    QCOMPARE(c->Picture6->geometry(), picture6);
}

// 7740 is the top where the bar counts as shown; a toggle from 7740 returns 4785, and from any
// other top, including 5000, it returns 7740.
void LayoutTest::macrosToggleRoundTrip_data() {
    QTest::addColumn<int>("startTop");
    QTest::addColumn<int>("firstClick");
    QTest::addColumn<int>("secondClick");
    QTest::newRow("shown") << 7740 << 4785 << 7740;
    QTest::newRow("hidden") << 4785 << 7740 << 4785;
    QTest::newRow("other stored place") << 5000 << 7740 << 4785;
}

void LayoutTest::macrosToggleRoundTrip() {
    QFETCH(int, startTop);
    QFETCH(int, firstClick);
    QFETCH(int, secondClick);
    QWidget form;
    const auto c = buildMainControls(&form);
    // The bar is shown only when the top is exactly 7740.
    MacrosToggle::placeBar(*c, startTop);
    QCOMPARE(c->pict_7->isHidden(), startTop != 7740);

    // toggle returns the new top and also moves pct_mn_1 to left 600 at that top.
    QCOMPARE(MacrosToggle::toggle(*c), firstClick);
    QCOMPARE(c->pict_7->isHidden(), firstClick != 7740);
    QCOMPARE(c->pct_mn_1->pos(),
             QPoint(Twips::toPixels(600, form), Twips::toPixels(firstClick, form)));
    QCOMPARE(MacrosToggle::toggle(*c), secondClick);
    QCOMPARE(c->pict_7->isHidden(), secondClick != 7740);
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
