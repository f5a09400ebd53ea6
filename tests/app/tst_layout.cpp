#include "app/MainLayout.h"

#include <QTest>

namespace {

// The heights the design gives the panels the layout keeps.
LayoutPanels designedPanels() {
    LayoutPanels p;
    p.Pict_graf.height = 2055;
    p.Pict_tablo.height = 1425;
    p.Picture6.height = 1785;
    p.Picture3.height = 435;
    p.Picture16.height = 1380;
    p.Picture7.height = 1425;
    p.Line100.left = 60;
    return p;
}

LayoutInput input(int W, int H, LayoutMode mode) {
    LayoutInput in;
    in.W = W;
    in.H = H;
    in.graphPanelVisible = mode == LayoutMode::GraphPanel;
    in.boardPanelVisible = mode == LayoutMode::BoardPanel;
    in.bothTerminals = mode == LayoutMode::BothTerminals;
    in.current = designedPanels();
    return in;
}

} // namespace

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
    QTest::newRow("both, odd width cut") << both << 13395 << 6697 << 6712 << 6438;
    QTest::newRow("both, even width") << both << 13396 << 6698 << 6713 << 6438;
    QTest::newRow("mini graphs") << graph << 13395 << 5358 << 5373 << 7777;
    QTest::newRow("mini graphs, fraction cut") << graph << 13396 << 5358 << 5373 << 7778;
    QTest::newRow("boards") << board << 13399 << 5359 << 5374 << 7780;
}

void LayoutTest::portAreas() {
    QFETCH(int, mode);
    QFETCH(int, W);
    QFETCH(int, port1Width);
    QFETCH(int, port2Left);
    QFETCH(int, port2Width);
    const LayoutResult r = MainLayout::compute(input(W, 8100, LayoutMode(mode)));
    QCOMPARE(int(r.mode), mode);
    QCOMPARE(r.panels.Picture1.left, 0);
    QCOMPARE(r.panels.Picture1.width, port1Width);
    QCOMPARE(r.panels.Picture8.left, port2Left);
    QCOMPARE(r.panels.Picture8.width, port2Width);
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
    QCOMPARE(P, (PanelRect{0, 8100 - panelHeight - 590, 13135, panelHeight}));
    QCOMPARE(r.panels.Picture1.height, 8100 - 590 - panelHeight);
    QCOMPARE(r.panels.Picture8.height, 8100 - 590 - panelHeight);
    QCOMPARE(r.panels.Frame1.height, 8100 - 665 - panelHeight);
    QCOMPARE(r.panels.Picture13.width, 13245);
}

void LayoutTest::boardsFollowThePort2Area() {
    LayoutInput in = input(13395, 8100, LayoutMode::BoardPanel);
    for (auto& board : in.current.pictur_tablo)
        board = PanelRect{999, 45, 2295, 1335};
    const LayoutResult r = MainLayout::compute(in);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(r.panels.pictur_tablo[k], (PanelRect{5373 + 2340 * k, 45, 2295, 1335}));

    // With the graphs shown the boards stay where they are.
    in.graphPanelVisible = true;
    QCOMPARE(MainLayout::compute(in).panels.pictur_tablo, in.current.pictur_tablo);
}

void LayoutTest::bottomPanelModeLeavesPort2VisibilityAlone() {
    QCOMPARE(MainLayout::compute(input(13395, 8100, LayoutMode::Single)).picture8Visible,
             std::optional<bool>(false));
    QCOMPARE(MainLayout::compute(input(13395, 8100, LayoutMode::BothTerminals)).picture8Visible,
             std::optional<bool>(true));
    QVERIFY(!MainLayout::compute(input(13395, 8100, LayoutMode::GraphPanel)).picture8Visible);
    QVERIFY(!MainLayout::compute(input(13395, 8100, LayoutMode::BoardPanel)).picture8Visible);
}

void LayoutTest::port1AreaFollowsItsWidth() {
    const LayoutPanels p = MainLayout::compute(input(13395, 8100, LayoutMode::Single)).panels;
    QCOMPARE(p.Picture6, (PanelRect{1845, 7510 - 1820, 11255, 1785}));
    QCOMPARE(p.Picture3, (PanelRect{1845, 30, 11255, 435}));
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
    QCOMPARE(p.Picture8, in.current.Picture8);
    QCOMPARE(p.Frame2, (PanelRect{30, 30, 1830, 7510 - 2700}));
    QCOMPARE(p.Picture20, (PanelRect{1845, 30, 6438 - 1900, 0}));
    QCOMPARE(p.Picture16, (PanelRect{30, 6100, 6348, 1380}));
    QCOMPARE(p.Picture7, (PanelRect{30, 6100 - 1425 + 15, 6348, 1425}));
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
    QCOMPARE(r.panels, in.current);
    QVERIFY(!r.picture8Visible);
}

void LayoutTest::tooSmallPlacementsAreSkippedOneByOne() {
    LayoutInput in = input(13395, 8100, LayoutMode::Single);
    const LayoutPanels big = MainLayout::compute(in).panels;

    // Wide enough for the port-1 area, too low for the settings column.
    in.W = 3000;
    in.H = 600;
    in.current = big;
    LayoutPanels p = MainLayout::compute(in).panels;
    QCOMPARE(p.Picture1, (PanelRect{0, 0, 2750, 10}));
    QCOMPARE(p.Frame1, big.Frame1);
    // Picture6 still fits in width: it moves up, above the top of Picture1.
    QCOMPARE(p.Picture6, (PanelRect{1845, 10 - 1820, 2750 - 1890, 1785}));
    QCOMPARE(p.Picture3.width, 860);
    // Picture2 would get a negative height: it keeps its place and size.
    QCOMPARE(p.Picture2, big.Picture2);
    QCOMPARE(p.Text2.width, big.Text2.width);
    QCOMPARE(p.Command1.left, 860 - 1060);

    // Too narrow even for the settings column: every width-dependent
    // placement keeps its old rectangle.
    in.W = 200;
    in.H = 8100;
    in.current = big;
    p = MainLayout::compute(in).panels;
    QCOMPARE(p.Picture1, big.Picture1);
    QCOMPARE(p.Frame1, big.Frame1);
    QCOMPARE(p.Picture6, big.Picture6);
    QCOMPARE(p.txtTerminal, big.txtTerminal);
}

QTEST_GUILESS_MAIN(LayoutTest)
#include "tst_layout.moc"
