// A terminal of the real program on a real X server (Xvfb) under openbox, read
// while a device streams: pausing by the wheel, the key and a selection, what
// the screen shows meanwhile, copying what was selected, and finding.
#include "XDriver.h"
#include "XSession.h"

#include "settings/ProfileFile.h"
#include "support/PtyPair.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

namespace {

using namespace XDriver;

constexpr int WaitMs = 60000;
const QColor markGround(255, 255, 192);

void xdotool(const QStringList& args) {
    run(QStringLiteral("xdotool"), args);
}

int pixelsOf(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

int darkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 110;
    return n;
}

QByteArray lines(int from, int count) {
    QByteArray out;
    for (int i = from; i < from + count; ++i)
        out += "line " + QByteArray::number(i) + "\r\n";
    return out;
}

// The port-1 terminal as the window's layout places it (one port shown):
// txtTerminal at 60, 60 twips in Picture2, which stands right of the settings
// column, 450 twips down, as wide as the client leaves it; its bottom is where
// its white margin column ends. Its parts in screen pixels: rows of text clear
// of the scroll bar and of the mark at the bottom, and the mark's corner.
struct TerminalOnScreen {
    QRect text;
    QRect markCorner;
};

// Nothing while the window has not painted its terminal yet: the margin is
// then not white, or white down to the client's bottom.
std::optional<TerminalOnScreen> terminalOn(const QRect& client) {
    constexpr int settingsColumn = 1830;
    const QPoint corner =
        client.topLeft() + QPoint((settingsColumn + 15 + 60) / 15, (450 + 60) / 15);
    const int width = (client.width() * 15 - 250 - settingsColumn - 60 - 150) / 15;
    const QImage margin = grab(QRect(corner, QPoint(corner.x() + 4, client.bottom())));
    int height = 2;
    while (height < margin.height() && margin.pixelColor(2, height) == Qt::white)
        ++height;
    if (height < 100 || height >= margin.height())
        return std::nullopt;
    const QRect view(corner, QSize(width, height));
    return TerminalOnScreen{
        QRect(view.topLeft() + QPoint(4, 4), QSize(view.width() - 60, view.height() - 40)),
        QRect(view.right() - 260, view.bottom() - 26, 240, 24)};
}

} // namespace

class TestX11Terminal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readingWhileADeviceStreams();
};

// The screen shows the stream going on while the rows stay: the mark counts
// each burst of lines.
void TestX11Terminal::readingWhileADeviceStreams() {
    TempProgramFolder folder;
    PtyPair device;
    QVERIFY(device.isValid());
    WriteSetting(folder.file(QStringLiteral("ports.ini")), QStringLiteral("Ports"),
                 QStringLiteral("COM1"), device.slavePath());
    const QString ini = folder.file(QStringLiteral("config.ini"));
    WriteSetting(ini, QStringLiteral("COM"), QStringLiteral("Port"), QStringLiteral("COM1"));
    WriteSetting(ini, QStringLiteral("Parametrs"), QStringLiteral("Num"), QStringLiteral("1"));
    WriteSetting(ini, QStringLiteral("Parametrs"), QStringLiteral("Param"), QStringLiteral("1"));
    // Long enough that no line shown is trimmed while the test streams.
    WriteSetting(ini, QStringLiteral("PortOptions"), QStringLiteral("HistoryLines"),
                 QStringLiteral("1000000"));
    ProgramRun run(folder);
    QVERIFY(run.startWindow());
    const QRect client = clientRect(run.window());
    activate(run.window());
    // The terminal is measured on the screen once the window has painted it,
    // which a slow start (the sanitizers) puts well after the window shows.
    QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("config.ini")).contains("Tim4="), WaitMs);
    std::optional<TerminalOnScreen> painted;
    QTRY_VERIFY_WITH_TIMEOUT((painted = terminalOn(client)).has_value(), WaitMs);
    const TerminalOnScreen t = *painted;

    // "Подключить" of port 1; the port is open once it set the line's speed.
    const speed_t before = device.speed();
    click(QPoint(client.x() + (30 + 60 + 1155 / 2) / 15, client.y() + (30 + 540 + 285 / 2) / 15));
    QTRY_VERIFY_WITH_TIMEOUT(device.speed() != before, WaitMs);

    QVERIFY(device.writeMaster(lines(0, 300)));
    QTRY_VERIFY_WITH_TIMEOUT(darkPixels(grab(t.text)) > 0, WaitMs);
    // A burst of lines is shown when the rows change, or while paused, when
    // the mark's count does.
    const auto burst = [&](int from, const QRect& changes) {
        const QImage shown = grab(changes);
        QVERIFY(device.writeMaster(lines(from, 50)));
        QTRY_VERIFY_WITH_TIMEOUT(grab(changes) != shown, WaitMs);
    };
    burst(300, t.text);

    // The wheel up pauses: the rows stay while ten bursts come, and the mark shows.
    movePointer(t.text.center());
    xdotool({QStringLiteral("click"), QStringLiteral("4")});
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grab(t.markCorner), markGround) > 0, WaitMs);
    const QImage paused = grab(t.text);
    QElapsedTimer streaming;
    streaming.start();
    int next = 350;
    for (; streaming.elapsed() < 5000 || next < 850; next += 50) {
        burst(next, t.markCorner);
        QCOMPARE(grab(t.text), paused);
    }
    // A click on the mark follows the end again.
    const QImage corner = grab(t.markCorner);
    int markX = t.markCorner.right();
    for (int x = t.markCorner.width() - 1; x >= 0; --x)
        if (corner.pixelColor(x, corner.height() / 2) == markGround)
            markX = t.markCorner.x() + x;
    click(QPoint(markX + 10, t.markCorner.center().y()));
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grab(t.markCorner), markGround) == 0, WaitMs);
    QVERIFY(grab(t.text) != paused);

    // Scroll Lock pauses and resumes.
    burst(next, t.text);
    xdotool({QStringLiteral("key"), QStringLiteral("Scroll_Lock")});
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grab(t.markCorner), markGround) > 0, WaitMs);
    const QImage keyPaused = grab(t.text);
    burst(next + 50, t.markCorner);
    QCOMPARE(grab(t.text), keyPaused);
    xdotool({QStringLiteral("key"), QStringLiteral("Scroll_Lock")});
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grab(t.markCorner), markGround) == 0, WaitMs);

    // A selection made while lines come stays and is what Ctrl+C copies.
    const QPoint from(t.text.left() + 1, t.text.top() + 4);
    movePointer(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    movePointer(from + QPoint(30, 0));
    burst(next + 100, t.markCorner);
    movePointer(from + QPoint(45, 0));
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    // The selection is taken as shown once its last stretch is painted.
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    const QRect lastStretch(from + QPoint(31, -2), QSize(13, 5));
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grab(lastStretch), highlight) > 0, WaitMs);
    const QImage selected = grab(t.text);
    burst(next + 150, t.markCorner);
    QCOMPARE(grab(t.text), selected);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")});
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().startsWith(QLatin1String("line")),
                             WaitMs);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^line ?\\d*$")).match(copied).hasMatch(),
             qPrintable(copied));

    // Ctrl+F: "0 line" is found across every tenth line break, and the hits
    // shown besides the selected one are marked on the screen; the marks go
    // with the bar.
    const QColor hitGround(255, 230, 64);
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+f")});
    xdotool({QStringLiteral("type"), QStringLiteral("0 line")});
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grab(t.text), hitGround) > 0, WaitMs);
    const QImage firstHit = grab(t.text);
    xdotool({QStringLiteral("key"), QStringLiteral("F3")});
    QTRY_VERIFY_WITH_TIMEOUT(grab(t.text) != firstHit, WaitMs);
    QVERIFY(pixelsOf(grab(t.text), hitGround) > 0);
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(pixelsOf(grab(t.text), hitGround) == 0, WaitMs);
    QVERIFY(run.close());
}

int main(int argc, char** argv) {
    return runOnXSession<TestX11Terminal>(argc, argv);
}

#include "tst_x11_terminal.moc"
