// The real program on a real X server (Xvfb) under a window manager (openbox),
// driven from outside as a user would: what only a framed window shows.
#include "XDriver.h"
#include "XSession.h"

#include "settings/ProfileFile.h"
#include "support/PtyPair.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>

namespace {

using namespace XDriver;

constexpr int WaitMs = 60000;
// Somewhere off the window, where the pointer hovers nothing of it.
const QPoint away(1250, 1000);

QString form(const TempProgramFolder& folder, const char* key) {
    return ReadSetting(folder.file(QStringLiteral("config.ini")), QStringLiteral("FORM"),
                       QLatin1String(key), QStringLiteral("missing"));
}

void writeForm(const TempProgramFolder& folder, int height, int width, int top, int left) {
    const QString ini = folder.file(QStringLiteral("config.ini"));
    WriteSetting(ini, QStringLiteral("FORM"), QStringLiteral("Height"), QString::number(height));
    WriteSetting(ini, QStringLiteral("FORM"), QStringLiteral("Width"), QString::number(width));
    WriteSetting(ini, QStringLiteral("FORM"), QStringLiteral("Top"), QString::number(top));
    WriteSetting(ini, QStringLiteral("FORM"), QStringLiteral("Left"), QString::number(left));
}

// The file without its FORM section.
QByteArray withoutForm(const QByteArray& ini) {
    QByteArray out;
    bool inForm = false;
    for (const QByteArray& line : ini.split('\n')) {
        if (line.startsWith('['))
            inForm = line.startsWith("[FORM]");
        if (!inForm)
            out += line + '\n';
    }
    return out;
}

int pixelsNear(const QImage& image, const QColor& colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <=
                tolerance)
                ++n;
        }
    }
    return n;
}

// Dark enough to be black text, not the grey placeholder RGB(192,192,192).
int darkPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 110;
    return n;
}

bool uniform(const QImage& image) {
    return pixelsNear(image, image.pixelColor(0, 0), 0) == image.width() * image.height();
}

// A rectangle of the settings column Frame1 (at 30, 30 twips in the client
// area), in screen pixels.
QRect inFrame1(const QRect& client, int left, int top, int width, int height) {
    return QRect(client.x() + (30 + left) / 15, client.y() + (30 + top) / 15, width / 15,
                 height / 15);
}

void saveShot(const QString& name, const QRect& outer) {
    const QString dir = qEnvironmentVariable("VARNOLT_X11_SHOTS");
    if (!dir.isEmpty())
        grab(outer).save(QDir(dir).filePath(name));
}

} // namespace

class TestX11Window : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startAndCloseKeepGeometry_data();
    void startAndCloseKeepGeometry();
    void movedWindowStoresWhereItIs();
    void macrosBarClicks();
    void earlyCloseKeepsSettings_data();
    void earlyCloseKeepsSettings();
    void otherApplicationIsNoActivation();
    void buttonColours();
    void portOptionsDialogOpensAndTakesATypedSpeed_data();
    void portOptionsDialogOpensAndTakesATypedSpeed();
};

void TestX11Window::startAndCloseKeepGeometry_data() {
    QTest::addColumn<QList<int>>("stored"); // Height, Width, Top, Left; empty: no config.ini
    QTest::addColumn<QRect>("outer");
    QTest::newRow("first start") << QList<int>{} << QRect(200, 200, 893, 540);
    QTest::newRow("stored") << QList<int>{6000, 9000, 1500, 2250} << QRect(150, 100, 600, 400);
    QTest::newRow("off the pixel grid")
        << QList<int>{8110, 13400, 3007, 2993} << QRect(200, 200, 893, 541);
}

void TestX11Window::startAndCloseKeepGeometry() {
    QFETCH(QList<int>, stored);
    QFETCH(QRect, outer);
    TempProgramFolder folder;
    if (!stored.isEmpty())
        writeForm(folder, stored[0], stored[1], stored[2], stored[3]);
    const QStringList expected =
        stored.isEmpty() ? QStringList{"8100", "13395", "3000", "3000"}
                         : QStringList{QString::number(stored[0]), QString::number(stored[1]),
                                       QString::number(stored[2]), QString::number(stored[3])};
    for (int cycle = 0; cycle < 3; ++cycle) {
        ProgramRun run(folder);
        QCOMPARE(run.startShown(outer), outer);
        QVERIFY2(!frameExtents(run.window()).isNull(), "openbox framed the window");
        if (cycle == 0 && stored.isEmpty())
            saveShot(QStringLiteral("window-default.png"), outer);
        QVERIFY(run.close());
        const QStringList written{form(folder, "Height"), form(folder, "Width"),
                                  form(folder, "Top"), form(folder, "Left")};
        QCOMPARE(written, expected);
    }
}

void TestX11Window::movedWindowStoresWhereItIs() {
    TempProgramFolder folder;
    ProgramRun run(folder);
    const QRect first(200, 200, 893, 540);
    QCOMPARE(run.startShown(first), first);
    const qulonglong window = run.window();
    XDriver::run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(window),
                                             QStringLiteral("320"), QStringLiteral("260")});
    QRect moved;
    QTRY_VERIFY_WITH_TIMEOUT((moved = outerRect(window)).topLeft() != first.topLeft(), WaitMs);
    QTest::qWait(200);
    moved = outerRect(window);
    QCOMPARE(moved.size(), first.size());
    QVERIFY(run.close());
    QCOMPARE(form(folder, "Top"), QString::number(moved.top() * 15));
    QCOMPARE(form(folder, "Left"), QString::number(moved.left() * 15));
    QCOMPARE(form(folder, "Height"), QStringLiteral("8100"));
    QCOMPARE(form(folder, "Width"), QStringLiteral("13395"));
}

void TestX11Window::macrosBarClicks() {
    TempProgramFolder folder;
    // At the default height the shown panel's bar lies below the settings
    // column's visible part, as the design has it; a taller window shows it.
    writeForm(folder, 9000, 13395, 3000, 3000);
    ProgramRun run(folder);
    const QRect outer(200, 200, 893, 600);
    QCOMPARE(run.startShown(outer), outer);
    const QRect client = clientRect(run.window());
    const QString ini = folder.file(QStringLiteral("config.ini"));
    const auto stored = [&] {
        return ReadSetting(ini, QStringLiteral("pict"), QStringLiteral("pct_mn_1"), "none");
    };
    // The macros panel below where the hidden bar goes, and the bar in both places.
    const QRect panel = inFrame1(client, 60, 4770 + 300, 1680, 2985 - 330);
    const QRect barShown = inFrame1(client, 600, 7740, 555, 135);
    const QRect barHidden = inFrame1(client, 600, 4785, 555, 135);
    const QColor blue(0, 0, 255);

    QTRY_VERIFY_WITH_TIMEOUT(!uniform(grab(panel)), WaitMs);
    QVERIFY(uniform(grab(barShown)));
    QCOMPARE(grab(barShown).pixelColor(0, 0), blue);

    click(barShown.center());
    QTRY_COMPARE_WITH_TIMEOUT(stored(), QStringLiteral("4785"), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(uniform(grab(panel)), WaitMs);
    QCOMPARE(grab(barHidden).pixelColor(barHidden.width() / 2, barHidden.height() / 2), blue);
    QVERIFY(grab(barShown).pixelColor(0, 0) != blue);

    click(barHidden.center());
    QTRY_COMPARE_WITH_TIMEOUT(stored(), QStringLiteral("7740"), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!uniform(grab(panel)), WaitMs);
    QCOMPARE(grab(barShown).pixelColor(barShown.width() / 2, barShown.height() / 2), blue);

    // A stored 4785 comes back hidden, and one click shows the panel again.
    click(barShown.center());
    QTRY_COMPARE_WITH_TIMEOUT(stored(), QStringLiteral("4785"), WaitMs);
    QVERIFY(run.close());
    ProgramRun again(folder);
    QCOMPARE(again.startShown(outer), outer);
    QTRY_VERIFY_WITH_TIMEOUT(uniform(grab(panel)), WaitMs);
    click(barHidden.center());
    QTRY_COMPARE_WITH_TIMEOUT(stored(), QStringLiteral("7740"), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!uniform(grab(panel)), WaitMs);
    QVERIFY(again.close());
}

void TestX11Window::earlyCloseKeepsSettings_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("delayMs");
    // Whatever the moment falls on (before the handlers exist, before or after
    // the window appears, before or after the deferred start), nothing stored
    // may be lost.
    QTest::newRow("SIGTERM at 50 ms") << int(SIGTERM) << 50;
    QTest::newRow("SIGHUP at 50 ms") << int(SIGHUP) << 50;
    QTest::newRow("SIGTERM at 150 ms") << int(SIGTERM) << 150;
    QTest::newRow("SIGTERM at 400 ms") << int(SIGTERM) << 400;
    QTest::newRow("SIGTERM at window") << int(SIGTERM) << -1;
}

void TestX11Window::earlyCloseKeepsSettings() {
    QFETCH(int, signalNumber);
    QFETCH(int, delayMs);
    TempProgramFolder folder;
    PtyPair device;
    QVERIFY(device.isValid());
    WriteSetting(folder.file(QStringLiteral("ports.ini")), QStringLiteral("Ports"),
                 QStringLiteral("COM1"), device.slavePath());
    const QString ini = folder.file(QStringLiteral("config.ini"));
    const auto set = [&](const char* section, const char* key, const QString& value) {
        WriteSetting(ini, QLatin1String(section), QLatin1String(key), value);
    };
    for (int i = 0; i < 5; ++i) {
        const QByteArray section = "Makros" + QByteArray::number(i);
        set(section, "Name", QString::fromUtf8("Макрос %1").arg(i));
        set(section, "Byte", QStringLiteral("0%1 AA").arg(i));
    }
    set("Text", "Input", QStringLiteral("hello"));
    set("Text2", "Input", QStringLiteral("01 02"));
    set("Text_Sound", "Text", QStringLiteral("55 AA"));
    set("Text_byte1", "Text", QStringLiteral("01"));
    set("Text_byte2", "Text", QStringLiteral("02 03"));
    set("FONT", "FontSize", QStringLiteral("12"));
    set("FONT2", "FontSize", QStringLiteral("14"));
    set("COM", "Port", QStringLiteral("COM1"));
    set("COM2", "Port", QStringLiteral("COM1"));

    // The program's own full start and close gives the filled file.
    {
        ProgramRun run(folder);
        QVERIFY(run.startWindow());
        QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("config.ini")).contains("Tim4="),
                                 WaitMs);
        QVERIFY(run.close());
    }
    const QByteArray filled = folder.read(QStringLiteral("config.ini"));
    for (const char* kept : {"Name=\xCC\xE0\xEA\xF0\xEE\xF1 4", "Input=hello", "FontSize=14",
                             "Port=COM1", "Byte=04 AA", "Text=55 AA"})
        QVERIFY2(filled.contains(kept), kept);

    ProgramRun run(folder);
    QVERIFY(run.start());
    if (delayMs >= 0)
        QTest::qWait(delayMs);
    else
        QVERIFY(run.waitForWindow());
    ::kill(pid_t(run.process().processId()), signalNumber);
    QVERIFY(run.waitForExit());
    QCOMPARE(withoutForm(folder.read(QStringLiteral("config.ini"))), withoutForm(filled));
}

void TestX11Window::otherApplicationIsNoActivation() {
    TempProgramFolder folder;
    ProgramRun run(folder);
    const QRect outer(200, 200, 893, 540);
    QCOMPARE(run.startShown(outer), outer);
    const qulonglong window = run.window();
    // The first macro name shows the grey placeholder "TEXT" once the
    // name check has run.
    const QRect name = inFrame1(clientRect(window), 60 + 30, 4770 + 30, 1185, 255);
    QTRY_VERIFY_WITH_TIMEOUT(pixelsNear(grab(name), QColor(192, 192, 192), 30) > 5 &&
                                 darkPixels(grab(name)) == 0,
                             WaitMs);

    QProcess other;
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-geometry"), QStringLiteral("+700+800"), QStringLiteral("other")});
    QVERIFY(other.waitForStarted());
    qulonglong otherWindow = 0;
    QTRY_VERIFY_WITH_TIMEOUT((otherWindow = findWindowOfClass(QStringLiteral("Xmessage"))) != 0,
                             WaitMs);
    activate(otherWindow);
    activate(window);
    // Give a wrong recolouring every chance to show.
    QTest::qWait(500);
    QCOMPARE(darkPixels(grab(name)), 0);
    other.kill();
    other.waitForFinished();
    QVERIFY(run.close());
}

void TestX11Window::buttonColours() {
    struct Button {
        const char* name;
        QRect twips; // in Frame1
        QColor face;
        QColor hover; // invalid: disabled, no hover
    };
    const QColor white(255, 255, 255);
    const Button buttons[] = {
        {"connect", QRect(60, 540, 1155, 285), white, QColor(0, 0, 255)},
        {"Scan", QRect(1260, 540, 465, 285), white, QColor(255, 0, 0)},
        {"Очистить", QRect(60 + 120, 3570 + 240, 1395, 285), white, QColor(128, 0, 128)},
        {"CLIPBOARD", QRect(60 + 120, 3570 + 840, 1395, 285), white, QColor(128, 0, 128)},
        {"M1", QRect(60 + 1260, 4770 + 30, 315, 255), QColor(224, 224, 224), QColor()},
    };
    TempProgramFolder folder;
    ProgramRun run(folder);
    const QRect outer(200, 200, 893, 540);
    QCOMPARE(run.startShown(outer), outer);
    const QRect client = clientRect(run.window());
    for (const Button& b : buttons) {
        const QByteArray name(b.name);
        const QRect button =
            inFrame1(client, b.twips.x(), b.twips.y(), b.twips.width(), b.twips.height());
        movePointer(away);
        // The face fills the button; the caption is the only other colour.
        QTRY_VERIFY2_WITH_TIMEOUT(pixelsNear(grab(button), b.face, 0) >
                                      button.width() * button.height() / 2,
                                  name, WaitMs);
        if (!b.hover.isValid())
            continue;
        QVERIFY2(pixelsNear(grab(button), b.hover, 60) == 0, name);
        // The first movement over a button only starts watching the pointer,
        // and movements close together may arrive as one: keep moving a
        // little, as a hand does, until the look changes.
        int hovered = 0;
        QElapsedTimer t;
        t.start();
        for (int step = 0; hovered < 5 && t.elapsed() < WaitMs; ++step) {
            movePointer(button.center() + QPoint(step % 3, 0));
            QTest::qWait(50);
            hovered = pixelsNear(grab(button), b.hover, 60);
        }
        QVERIFY2(hovered >= 5, name);
        movePointer(away);
        QTRY_VERIFY2_WITH_TIMEOUT(pixelsNear(grab(button), b.hover, 60) == 0, name, WaitMs);
    }
    QVERIFY(run.close());
}

int main(int argc, char** argv) {
    return runOnXSession<TestX11Window>(argc, argv);
}

#include "tst_x11_window.moc"

void TestX11Window::portOptionsDialogOpensAndTakesATypedSpeed_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QRect>("twips"); // where to right-click in Frame1, or none
    QTest::newRow("right click on the heading") << "click" << QRect(60, 0, 1680, 240);
    QTest::newRow("right click on the speed frame") << "click" << QRect(60, 840, 1680, 1140);
    QTest::newRow("right click on the stop-bits frame") << "click" << QRect(60, 2445, 1680, 480);
    QTest::newRow("shortcut") << "ctrl+1" << QRect();
}

// The dialog as a user reaches it: typing a speed and Enter is all it takes.
void TestX11Window::portOptionsDialogOpensAndTakesATypedSpeed() {
    QFETCH(QString, opener);
    QFETCH(QRect, twips);
    // Typed keys do not reach a text field through the compose input method
    // on the test's bare X server in the C locale; the program runs without
    // an input method here.
    qputenv("QT_IM_MODULE", "none");
    const auto restoreInputMethod = qScopeGuard([] { qunsetenv("QT_IM_MODULE"); });
    TempProgramFolder folder;
    ProgramRun run(folder);
    const QRect outer(200, 200, 893, 540);
    QCOMPARE(run.startShown(outer), outer);
    const QRect client = clientRect(run.window());
    activate(run.window());
    // The deferred start has filled the port lists by now.
    QTRY_VERIFY_WITH_TIMEOUT(folder.exists(QStringLiteral("config.ini")), WaitMs);
    if (opener == u"click")
        rightClick(inFrame1(client, twips.x(), twips.y(), twips.width(), twips.height()).center());
    else
        key(opener);
    const QString title = QStringLiteral("Параметры порта 1");
    qulonglong dialog = 0;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = findWindowNamed(run.process().processId(), title)) != 0,
                             WaitMs);
    // As a user does, types once the dialog has the keyboard.
    QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), title, WaitMs);
    if (QTest::currentDataTag() == QByteArray("shortcut"))
        saveShot(QStringLiteral("port-options.png"), outerRect(dialog));
    type(QStringLiteral("250000"));
    key(QStringLiteral("Return"));
    const QString ini = folder.file(QStringLiteral("config.ini"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadSetting(ini, QStringLiteral("PortOptions"),
                                          QStringLiteral("Speed"), QStringLiteral("none")),
                              QStringLiteral("250000"), WaitMs);
    QVERIFY(run.close());
}
