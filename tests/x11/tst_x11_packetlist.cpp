// Port 2's packet list in the real program on a real X server (Xvfb) under
// openbox, read while a device sends packets: each packet a new row, the
// newest kept in view, and a packet longer than any row shown as one row.
#include "XDriver.h"
#include "XSession.h"

#include "settings/ProfileFile.h"
#include "support/PtyPair.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <functional>
#include <optional>

namespace {

using namespace XDriver;

constexpr int WaitMs = 60000;
// Slices a row is cut into across its width; text in every one fills the row.
constexpr int RowSlices = 8;

int px(int twips) {
    return int(std::lround(twips / 15.0));
}

bool isDark(QRgb pixel) {
    return qGray(pixel) < 110;
}

int pixelsWhere(const QImage& image, const QRect& part, const std::function<bool(QRgb)>& test) {
    int n = 0;
    const QRect inside = part & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

int darkPixels(const QImage& image, const QRect& part) {
    return pixelsWhere(image, part, isDark);
}

// Whether every slice of the row across its width holds a pixel of text.
bool textAcross(const QImage& image, const QRect& row, const std::function<bool(QRgb)>& isText) {
    const int slice = row.width() / RowSlices;
    for (int i = 0; i < RowSlices; ++i)
        if (pixelsWhere(image, QRect(row.left() + i * slice, row.top(), slice, row.height()),
                        isText) == 0)
            return false;
    return true;
}

// Text only in the left half: a short packet's row.
bool shortText(const QImage& image, const QRect& row, const std::function<bool(QRgb)>& isText) {
    const QRect left(row.topLeft(), QSize(row.width() / 2, row.height()));
    const QRect right(left.topRight() + QPoint(1, 0), row.bottomRight());
    return pixelsWhere(image, left, isText) > 0 && pixelsWhere(image, right, isText) == 0;
}

QByteArray shortPacket(int n) {
    return QByteArray::fromHex("0103000A") + char(n);
}

// List1 as the layout places it with both port areas shown: Picture8 right of
// the port-1 half of the width, Picture11 in it at 1845, 450 twips, the list
// at 60, 60 in that, as wide as Picture11 leaves it and down to the tools
// panel Picture7, which stands on the send panel Picture16. Its rows in screen
// pixels, inside its one-pixel frame; nothing while the window has not
// painted the empty list there, its white ground ending at the frame.
std::optional<QRect> listRowsOn(qulonglong window) {
    const QRect client = clientRect(window);
    const QRect outer = outerRect(window);
    const int W = outer.width() * 15;
    const int H = outer.height() * 15;
    const int port1Width = W / 2;
    const int picture8Width = W - port1Width - 260;
    const int picture7Top = (H - 590) - 1380 - 30 - 1425 + 15;
    const QSize frame(px(picture8Width - 1900 - 150), px(picture7Top - 435 - 90));
    const QPoint corner =
        client.topLeft() + QPoint(px(port1Width + 15) + px(1845) + px(60), px(450) + px(60));
    const QImage edge = grab(QRect(corner, QSize(3, frame.height() + 1)));
    if (edge.height() != frame.height() + 1 || edge.pixelColor(0, 0) == Qt::white ||
        edge.pixelColor(2, frame.height() - 1) == Qt::white)
        return std::nullopt;
    for (int y = 1; y < frame.height() - 1; ++y)
        if (edge.pixelColor(2, y) != Qt::white)
            return std::nullopt;
    return QRect(corner + QPoint(1, 1), frame - QSize(2, 2));
}

// The selected row in a grab of the rows: the run of the highlight down their
// left edge, as wide as the highlight runs along its top line, which the text
// never reaches. With "В конец" ticked it is the newest packet's.
std::optional<QRect> selectedRow(const QImage& rows) {
    const QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb();
    int top = 0;
    while (top < rows.height() && rows.pixel(0, top) != highlight)
        ++top;
    if (top == rows.height())
        return std::nullopt;
    int height = 1;
    while (top + height < rows.height() && rows.pixel(0, top + height) == highlight)
        ++height;
    int width = 1;
    while (width < rows.width() && rows.pixel(width, top) == highlight)
        ++width;
    return QRect(0, top, width, height);
}

} // namespace

class TestX11PacketList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packetsComeAsRows();
};

void TestX11PacketList::packetsComeAsRows() {
    TempProgramFolder folder;
    PtyPair device;
    QVERIFY(device.isValid());
    WriteSetting(folder.file(QStringLiteral("ports.ini")), QStringLiteral("Ports"),
                 QStringLiteral("COM1"), device.slavePath());
    const QString ini = folder.file(QStringLiteral("config.ini"));
    WriteSetting(ini, QStringLiteral("COM2"), QStringLiteral("Port"), QStringLiteral("COM1"));
    // The list instead of the terminal, following its newest item.
    WriteSetting(ini, QStringLiteral("ListView"), QStringLiteral("Num"), QStringLiteral("1"));
    WriteSetting(ini, QStringLiteral("Scrool"), QStringLiteral("Num"), QStringLiteral("1"));
    // A packet ends after 200 ms of silence: the long packet comes in many
    // reads, and a slow run (the sanitizers) must not cut it between two.
    WriteSetting(ini, QStringLiteral("Time"), QStringLiteral("Tim2"), QStringLiteral("17"));
    WriteSetting(ini, QStringLiteral("PortOptions2"), QStringLiteral("PacketEnd"),
                 QStringLiteral("1"));
    ProgramRun run(folder);
    QVERIFY(run.startWindow());
    activate(run.window());
    // The deferred start has applied the stored settings once it wrote them.
    QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("config.ini")).contains("Tim4="), WaitMs);

    // "2 терминал" in port 1's status strip Picture3 shows the port-2 area.
    const QRect single = clientRect(run.window());
    click(single.topLeft() + QPoint(px(1845 + 4740 + 200), px(30 + 90 + 127)));
    std::optional<QRect> found;
    QTRY_VERIFY_WITH_TIMEOUT((found = listRowsOn(run.window())).has_value(), WaitMs);
    const QRect list = *found;

    // "Подключить" of port 2, in Frame2 at the top left of Picture8; the port
    // is open once it set the line's speed.
    const QRect client = clientRect(run.window());
    const int picture8Left = px(outerRect(run.window()).width() * 15 / 2 + 15);
    const speed_t closed = device.speed();
    click(client.topLeft() + QPoint(picture8Left + px(30 + 60 + 1155 / 2), px(30 + 540 + 285 / 2)));
    QTRY_VERIFY_WITH_TIMEOUT(device.speed() != closed, WaitMs);

    const QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb();
    const auto onHighlight = [highlight](QRgb pixel) { return pixel != highlight; };
    QImage rows;
    std::optional<QRect> newest;
    std::optional<QRect> before;
    QImage beforeRow;
    const auto send = [&](const QByteArray& packet) {
        before = newest;
        beforeRow = before ? rows.copy(*before) : QImage();
        return device.writeMaster(packet);
    };
    // The packet sent is shown once the selected row is one that was not
    // there before: at another place, or with other pixels.
    const auto nextShown = [&] {
        rows = grab(list);
        newest = selectedRow(rows);
        return newest && (newest != before || rows.copy(*newest) != beforeRow);
    };

    // Each packet is a new row below the one before, which now shows its text
    // dark on the white ground; below the newest the list is empty.
    QCOMPARE(darkPixels(grab(list), QRect(QPoint(0, 0), list.size())), 0);
    QVERIFY(send(shortPacket(0)));
    QTRY_VERIFY_WITH_TIMEOUT(nextShown(), WaitMs);
    QCOMPARE(newest->top(), 0);
    const int rowHeight = newest->height();
    QVERIFY2(rowHeight > 6 && rowHeight < 40, qPrintable(QString::number(rowHeight)));
    int packets = 1;
    for (; packets < 4; ++packets) {
        QVERIFY(send(shortPacket(packets)));
        QTRY_VERIFY_WITH_TIMEOUT(nextShown(), WaitMs);
        QCOMPARE(newest->top(), packets * rowHeight);
        QCOMPARE(newest->height(), rowHeight);
        QVERIFY(shortText(rows, *newest, onHighlight));
        QVERIFY(shortText(rows, newest->translated(0, -rowHeight), isDark));
        QCOMPARE(darkPixels(rows, QRect(0, newest->bottom() + 1, list.width(), list.height())), 0);
    }

    // Past the rows the list has, the newest row stays in view at the bottom,
    // which changes with each packet.
    const int rowsShown = list.height() / rowHeight;
    std::optional<QRect> bottom;
    for (; packets < rowsShown + 6; ++packets) {
        QVERIFY(send(shortPacket(packets)));
        QTRY_VERIFY_WITH_TIMEOUT(nextShown(), WaitMs);
        QCOMPARE(newest->height(), rowHeight);
        if (packets < rowsShown) {
            QCOMPARE(newest->top(), packets * rowHeight);
            continue;
        }
        QVERIFY2(newest->bottom() >= list.height() - 1 - rowHeight,
                 qPrintable(QStringLiteral("%1 of %2").arg(newest->bottom()).arg(list.height())));
        if (bottom)
            QCOMPARE(*newest, *bottom);
        bottom = newest;
        QVERIFY(shortText(rows, newest->translated(0, -rowHeight), isDark));
    }

    // A packet longer than any row fills its one row with text, between the
    // short packets before and after it, and the list still takes the next.
    QByteArray longPacket(20000, '\0');
    for (int i = 0; i < longPacket.size(); ++i)
        longPacket[i] = char(i % 251);
    QVERIFY(send(longPacket));
    QTRY_VERIFY_WITH_TIMEOUT(nextShown(), WaitMs);
    QCOMPARE(newest->height(), rowHeight);
    QVERIFY(textAcross(rows, *newest, onHighlight));
    QVERIFY(send(shortPacket(packets)));
    QTRY_VERIFY_WITH_TIMEOUT(nextShown(), WaitMs);
    QCOMPARE(newest->height(), rowHeight);
    QVERIFY(shortText(rows, *newest, onHighlight));
    QVERIFY(textAcross(rows, newest->translated(0, -rowHeight), isDark));
    QVERIFY(shortText(rows, newest->translated(0, -2 * rowHeight), isDark));
    QVERIFY(run.close());
}

int main(int argc, char** argv) {
    return runOnXSession<TestX11PacketList>(argc, argv);
}

#include "tst_x11_packetlist.moc"
