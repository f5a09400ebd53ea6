/*
 * Checks the graph and virtual-board widgets in two ways: by rendering them into images and
 * reading pixels, and by driving the board rows' controls. GraphCanvas traces, grid and sweep
 * clearing are checked at fixed pixel positions, and MiniGraphPanel's axis captions by geometry
 * and palette. VirtualBoardRows holds the user's choices for each board, and VirtualBoardPanel
 * reads them on each refresh. So each board test fills the rows' position lists and has the panel
 * follow the rows before refreshing it with a packet's hex text.
 */
#include "analysis/widgets/GraphCanvas.h"
#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "controls/widgets/Com_bo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Paints the widget into an image first filled with magenta, so any pixel the widget leaves
// unpainted shows as magenta and cannot pass as its white background.
QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

// Both ends of the y range are included, and only a pixel of exactly the colour counts, so nearby
// shades do not match.
bool columnHasColour(const QImage& image, int x, int fromY, int toY, QRgb colour) {
    for (int y = fromY; y <= toY; ++y) {
        if (image.pixel(x, y) == colour)
            return true;
    }
    return false;
}

// Row counterpart of columnHasColour: scans x from fromX to toX inclusive at one y.
bool rowHasColour(const QImage& image, int y, int fromX, int toX, QRgb colour) {
    for (int x = fromX; x <= toX; ++x) {
        if (image.pixel(x, y) == colour)
            return true;
    }
    return false;
}

} // namespace

class TestAnalysisWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Trace 2's colour comes from the palette's window text, which the test sets to black so the
    // expected colour is fixed.
    void canvasDrawsTracesInTheirColours_data() {
        QTest::addColumn<int>("trace");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("graph 1 blue") << 0 << QColor(0, 0, 255);
        QTest::newRow("graph 2 red") << 1 << QColor(255, 0, 0);
        QTest::newRow("graph 3 window text") << 2 << QColor(Qt::black);
    }
    void canvasDrawsTracesInTheirColours() {
        QFETCH(int, trace);
        QFETCH(QColor, colour);
        GraphCanvas canvas;
        QPalette pal = canvas.palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        canvas.setPalette(pal);
        canvas.resize(400, GraphCanvas::canvasHeight);
        canvas.drawValue(trace, 200); // (10,128) to (20,98)
        canvas.drawValue(trace, 200); // (20,98) to (30,98)

        const QImage image = render(canvas);
        // (15,113) is the midpoint of the first segment, from (10,128) to (20,98), and (25,98)
        // lies on the flat second one.
        QCOMPARE(image.pixelColor(15, 113), colour);
        QCOMPARE(image.pixelColor(25, 98), colour);
        // Untouched canvas stays white away from the grid.
        QCOMPARE(image.pixelColor(25, 140), QColor(Qt::white));
    }

    void canvasGrid() {
        GraphCanvas canvas;
        canvas.resize(1500, GraphCanvas::canvasHeight);
        const QRgb lightGrey = qRgb(192, 192, 192);

        QImage image = render(canvas);
        QCOMPARE(image.pixelColor(500, 128), QColor(255, 0, 0)); // solid zero line
        QCOMPARE(image.pixelColor(11, 128), QColor(Qt::white));  // it starts at x = 12
        // Before the copies only the vertical line at x 10 exists, so x 20 holds no light grey
        // anywhere in rows 8 to 256.
        QVERIFY(columnHasColour(image, 10, 8, 256, lightGrey));
        QVERIFY(!columnHasColour(image, 20, 8, 256, lightGrey));
        // Lower rows stop at 1300, upper ones run on to 2000.
        const QRgb grey = qRgb(128, 128, 128);
        QVERIFY(rowHasColour(image, 88, 1400, 1410, grey));
        QVERIFY(rowHasColour(image, 168, 1290, 1300, grey));
        QVERIFY(!rowHasColour(image, 168, 1302, 1450, grey));

        // The copies bring the vertical lines to 200 positions, the last at x 2000, past the 1500
        // px canvas; rows 0 to 6 stay free of them, so the lines begin lower down.
        canvas.addVerticalGridCopies();
        QCOMPARE(canvas.verticalGridXs().size(), 200);
        QCOMPARE(canvas.verticalGridXs().constLast(), 2000);
        image = render(canvas);
        QVERIFY(columnHasColour(image, 20, 8, 256, lightGrey));
        QVERIFY(columnHasColour(image, 1000, 8, 256, lightGrey));
        QVERIFY(!columnHasColour(image, 1000, 0, 6, lightGrey));
    }

    void canvasClearsAfterAFullSweep() {
        GraphCanvas canvas;
        canvas.resize(1400, GraphCanvas::canvasHeight);
        for (int i = 0; i < 129; ++i)
            canvas.drawValue(0, 255); // flat at y = 90 after the first step
        QImage image = render(canvas);
        // 129 values fill the sweep, the last segment ending at x 1300, so x 1000 is still drawn
        // before the 130th value.
        QCOMPARE(image.pixelColor(1000, 90), QColor(0, 0, 255));

        // The 130th value wipes the canvas and starts again with one segment from (10,128) to
        // (20,128) for the value 0, so x 1000 turns white and (15,128) is blue.
        canvas.drawValue(0, 0);
        image = render(canvas);
        QCOMPARE(canvas.trace(0).segments().size(), 1);
        QCOMPARE(image.pixelColor(1000, 90), QColor(Qt::white));
        QCOMPARE(image.pixelColor(15, 128), QColor(0, 0, 255));
    }

    void graphPanelAxisLabels() {
        MiniGraphPanel panel;
        QCOMPARE(panel.height(), 137);
        const QStringList captions{"300", "200", "100", "0", "-100", "-200", "-300"};
        // Captions run from 300 down to -300 in steps of 100, each centred 40 px below the last: i
        // = 0 at y 8, and i = 3, the caption 0, at 8 + 120 = 128.
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(panel.Label1[i]->text(), captions[i]);
            const QRect box = panel.Label1[i]->geometry();
            QCOMPARE(box.top() + box.height() / 2, 8 + 40 * i);
            QCOMPARE(panel.Label1[i]->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        }
        QCOMPARE(panel.Picture12->palette().color(QPalette::Window), QColor(Qt::black));
        // Widening the canvas sets only the picture's width; it stays at x 33 and 260 px tall,
        // while the panel itself is 137 high.
        panel.setCanvasWidth(900);
        QCOMPARE(panel.Picture13->geometry(), QRect(33, 0, 900, 260));
    }

    void boardsShowChosenBytes_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("twoBytes");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("number");
        // Positions are 1-based in the packet "10 20 FF 05 ": board 1 reads byte 3, FF = 255;
        // board 3 reads FF then 05, 0xFF05 = 65285; board 5 reads 05 then FF, 0x05FF = 1535.
        QTest::newRow("board 1 one byte") << 0 << false << 3 << 1 << "255";
        QTest::newRow("board 3 two bytes") << 2 << true << 3 << 4 << "65285";
        QTest::newRow("board 5 swapped") << 4 << true << 4 << 3 << "1535";
    }
    void boardsShowChosenBytes() {
        QFETCH(int, row);
        QFETCH(bool, twoBytes);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(QString, number);
        VirtualBoardRows rows;
        rows.fillPositionLists();
        VirtualBoardPanel panel;
        panel.follow(&rows);
        // Shown so that isVisible reflects each board's own visibility, since every child of a
        // hidden widget reports false.
        panel.show();
        rows.vits[row]->setChecked(true);
        rows.h_buts[row][twoBytes ? 1 : 0]->setChecked(true);
        // List indexes are 0-based while positions are 1-based, hence left - 1 and right - 1; row
        // r's two lists are com_but[2r] and com_but[2r + 1].
        rows.com_but[2 * row]->setListIndex(left - 1);
        rows.com_but[2 * row + 1]->setListIndex(right - 1);

        panel.refresh("10 20 FF 05 ", rows);

        QVERIFY(panel.pictur_tablo[row]->isVisible());
        QCOMPARE(panel.n_pictur_tablo[row]->text(), number);
        // sst_byte holds the text of the byte the left list chose, here the packet's piece at that
        // position.
        QCOMPARE(panel.sst_byte(2 * row), QString("10 20 FF 05").split(' ')[left - 1]);
        // Boards that are not switched on stay hidden and show 0.
        for (int other = 0; other < VirtualBoardPanel::boardCount; ++other) {
            if (other != row) {
                QVERIFY(!panel.pictur_tablo[other]->isVisible());
                QCOMPARE(panel.n_pictur_tablo[other]->text(), QString("0"));
            }
        }
    }

    void switchedOffBoardKeepsItsNumber() {
        VirtualBoardRows rows;
        rows.fillPositionLists();
        VirtualBoardPanel panel;
        panel.follow(&rows);
        panel.show();
        rows.vits[1]->setChecked(true);
        // Index 1 picks position 2, so the first refresh with "01 02 " shows 2.
        rows.com_but[2]->setListIndex(1);
        panel.refresh("01 02 ", rows);
        rows.vits[1]->setChecked(false);
        // Refreshed while switched off, the board neither shows nor takes 09; switching it on
        // again shows the 2 it kept, with no refresh in between.
        panel.refresh("01 09 ", rows);
        QVERIFY(!panel.pictur_tablo[1]->isVisible());
        rows.vits[1]->setChecked(true);
        QVERIFY(panel.pictur_tablo[1]->isVisible());
        QCOMPARE(panel.n_pictur_tablo[1]->text(), QString("2"));
    }

    void rowSwitchColours() {
        VirtualBoardRows rows;
        // Switching a row on tints its picture and both width buttons light green; other rows stay
        // white, and switching off restores white.
        const QColor green(192, 255, 192);
        QCOMPARE(rows.u_pict[3]->palette().color(QPalette::Window), QColor(Qt::white));
        rows.vits[3]->setChecked(true);
        QCOMPARE(rows.u_pict[3]->palette().color(QPalette::Window), green);
        QCOMPARE(rows.h_buts[3][0]->palette().color(QPalette::Window), green);
        QCOMPARE(rows.h_buts[3][1]->palette().color(QPalette::Window), green);
        QCOMPARE(rows.u_pict[2]->palette().color(QPalette::Window), QColor(Qt::white));
        rows.vits[3]->setChecked(false);
        QCOMPARE(rows.u_pict[3]->palette().color(QPalette::Window), QColor(Qt::white));
    }

    void rowChangesAreSignalled() {
        VirtualBoardRows rows;
        // The lists stay empty until the restore sequence fills them.
        QCOMPARE(rows.com_but[5]->ListCount(), 0);
        rows.fillPositionLists();
        rows.show();
        // The spies are made after the lists are filled, so only the click and the list choice
        // below are counted.
        QSignalSpy widths(&rows, &VirtualBoardRows::widthChosen);
        QSignalSpy positions(&rows, &VirtualBoardRows::positionChosen);

        // h_buts[4][1] is row 4's two-byte button, so widthChosen carries row 4 and width index 1.
        // com_but[5] is row 2's second list, so positionChosen carries row 2, side 1 and list
        // index 39.
        QTest::mouseClick(rows.h_buts[4][1], Qt::LeftButton);
        rows.com_but[5]->setListIndex(39);

        QCOMPARE(widths.size(), 1);
        QCOMPARE(widths.at(0), (QVariantList{4, 1}));
        QCOMPARE(positions.size(), 1);
        QCOMPARE(positions.at(0), (QVariantList{2, 1, 39}));
        // The filled lists hold 40 entries starting at "1", and the one-byte button starts
        // checked.
        QCOMPARE(rows.com_but[5]->ListCount(), 40);
        QCOMPARE(rows.com_but[5]->List(0), QString("1"));
        QCOMPARE(rows.h_buts[0][0]->toolTip(), QString("Однобайтовое число"));
        QVERIFY(rows.h_buts[0][0]->isChecked());
    }
};

// QTEST_MAIN builds the application object the widgets need before running the slots.
QTEST_MAIN(TestAnalysisWidgets)
#include "tst_analysiswidgets.moc"
