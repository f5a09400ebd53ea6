// Saves pictures of a terminal with typical content (HEX packets, a long
// packet, ASCII text with Cyrillic, tabs and control characters, a selection,
// the caret, small and large fonts, a paused view and the find bar), for
// comparing how the terminal looks.
#include "terminal/widgets/TerminalFindBar.h"
#include "terminal/widgets/TerminalView.h"

#include <QLineEdit>

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <cstdio>
#include <functional>

namespace {

// Returns count upper-case two-digit hex bytes, each followed by a space; byte i is (seed + 7·i)
// masked to 8 bits, so seed 1 and count 3 give "01 08 0F ".
QString hexBytes(int count, int seed = 0) {
    QString s;
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("%1 ").arg((seed + i * 7) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

// Each picture gets a fresh 520×300 window and view, so no content, scroll place or font carries
// over from the shot before; fill runs only once the window is exposed.
void shot(const QString& folder, const QString& name, int points, bool focus,
          const std::function<void(TerminalView&)>& fill) {
    QWidget window;
    window.resize(520, 300);
    auto* view = new TerminalView(&window);
    view->setGeometry(4, 4, 512, 292);
    view->setFontPointSize(points);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fill(*view);
    view->showPending();
    // Focus is given after the content is in, and only for the shots whose picture should show the
    // caret and the focused look.
    if (focus) {
        window.activateWindow();
        view->setFocus();
    }
    // The short wait lets activation and focus repaint before the window is grabbed.
    QTest::qWait(50);
    const QString file = QDir(folder).filePath(name);
    window.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// Six packets of 3, 8, 13, 18, 23 and 28 bytes, each closed by a line break, then a 300-byte
// packet far wider than the 512-pixel view, then a packet left open with no break.
void hexPackets(TerminalView& v) {
    for (int p = 0; p < 6; ++p) {
        v.PostTerminal(hexBytes(3 + p * 5, p));
        v.appendLineBreakAtPacketEnd();
    }
    v.PostTerminal(hexBytes(300, 9));
    v.appendLineBreakAtPacketEnd();
    v.PostTerminal(hexBytes(4, 1));
}

void asciiText(TerminalView& v) {
    v.PostTerminal(QStringLiteral("Hello, device\r\nПривет, устройство\r\n"));
    // A tab, the 0x01 control byte and an escape sequence are posted as plain text, to picture how
    // the view draws each.
    v.PostTerminal(QStringLiteral("a\tb\tc\x01\x1b[0m end\r\n"));
    // 180 x's make a line longer than the view; the final "last" has no line end after it.
    v.PostTerminal(QString(180, u'x') + QStringLiteral(" tail of a long line\r\nlast"));
}

// Posts 300 lines, far more than the view holds, and ends with an unterminated line, to picture
// where the view stands after that.
void following(TerminalView& v) {
    for (int i = 0; i < 300; ++i)
        v.PostTerminal(QStringLiteral("line %1: 0123456789\r\n").arg(i));
    v.PostTerminal(QStringLiteral("end"));
}

// Packets of a device, the view paused on the first ones while more came.
void packetStream(TerminalView& v, int from, int count) {
    for (int p = from; p < from + count; ++p) {
        v.PostTerminal(
            QStringLiteral("01 03 %1 0A 55 AA ").arg(p & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
        v.appendLineBreakAtPacketEnd();
    }
}

// showPending before Page Up puts the first 40 packets on screen, so the key has something to
// scroll; the 37 packets after it arrive while the view is away from the end.
void paused(TerminalView& v) {
    packetStream(v, 0, 40);
    v.showPending();
    QTest::keyClick(&v, Qt::Key_PageUp);
    packetStream(v, 40, 37);
}

void found(TerminalView& v) {
    v.setFindsBytes([] { return true; });
    packetStream(v, 0, 40);
    v.showPending();
    v.openFind();
    // The typed text spans one packet's end and the next packet's start ("AA", then "01 03"), so
    // the match crosses a line break.
    QTest::keyClicks(v.findBar()->field(), QStringLiteral("AA 01 03"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Each call saves one file and prints its path on its own line, for the caller to collect.
    shot(folder, QStringLiteral("empty_focus.png"), 10, true, [](TerminalView&) {});
    shot(folder, QStringLiteral("hex.png"), 10, false, hexPackets);
    shot(folder, QStringLiteral("hex_focus.png"), 10, true, hexPackets);
    shot(folder, QStringLiteral("ascii.png"), 10, false, asciiText);
    shot(folder, QStringLiteral("ascii_8pt.png"), 8, false, asciiText);
    shot(folder, QStringLiteral("ascii_16pt.png"), 16, false, asciiText);
    shot(folder, QStringLiteral("following.png"), 10, false, following);
    // Selecting all after the ASCII content, with focus given, shows the selection over mixed
    // text.
    shot(folder, QStringLiteral("selected.png"), 10, true, [](TerminalView& v) {
        asciiText(v);
        v.selectAll();
    });
    shot(folder, QStringLiteral("paused.png"), 10, false, paused);
    shot(folder, QStringLiteral("find.png"), 10, false, found);
    return 0;
}
