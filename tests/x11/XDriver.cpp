/*
 * Drives the program under test from outside through X command-line tools. Each query or action
 * runs one tool through run() and parses its standard output; output that is empty or missing
 * becomes 0 or an empty value. outerRect builds on clientRect and frameExtents, and waitForOuter
 * polls outerRect. ProgramRun launches a copy of the program on the xcb platform and finds its
 * window with findWindow; startWindow stores the id that window(), startShown and close() use.
 */
#include "XDriver.h"

#include "support/TempProgramFolder.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

namespace {

// Deadlines are long: the machine may be busy, and waits end as soon as the
// condition holds.
constexpr int windowDeadlineMs = 60000;

// Reads the integer after "name:", so "Width: 640" gives 640. A missing field gives 0, which means
// a failed xwininfo yields an empty rectangle at 0, 0.
int field(const QString& text, const QString& name) {
    const QRegularExpression re(QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString programPath() {
    const QString chosen = qEnvironmentVariable("VARNOLT_X11_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(VARNOLT_EXE) : chosen;
}

} // namespace

namespace XDriver {

// A tool that runs past timeoutMs is killed and reaped, and its partial output is dropped, so
// callers get the same empty string as for a failed run.
QString run(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

qulonglong findWindow(qint64 pid) {
    const QString out =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::number(pid), QStringLiteral("--name"), QStringLiteral("^Varnolt$")});
    // xdotool prints one id per line. The first id is taken, and no match gives 0.
    const QStringList ids = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return ids.isEmpty() ? 0 : ids.first().trimmed().toULongLong();
}

qulonglong findWindowOfClass(const QString& windowClass) {
    const QString out =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--class"), windowClass});
    const QStringList ids = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return ids.isEmpty() ? 0 : ids.first().trimmed().toULongLong();
}

QRect clientRect(qulonglong window) {
    const QString info =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    return QRect(field(info, QStringLiteral("Absolute upper-left X")),
                 field(info, QStringLiteral("Absolute upper-left Y")),
                 field(info, QStringLiteral("Width")), field(info, QStringLiteral("Height")));
}

QMargins frameExtents(qulonglong window) {
    const QString out =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto m =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"))
            .match(out);
    // With no property yet, the margins are zero. The property lists left, right, top, bottom, but
    // QMargins takes left, top, right, bottom, hence the order 1, 3, 2, 4: "= 1, 1, 20, 4" gives
    // left 1, top 20, right 1, bottom 4.
    if (!m.hasMatch())
        return {};
    // left, right, top, bottom
    return QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                    m.captured(4).toInt());
}

// With those margins, a 640x480 client at 100, 120 gives an outer rectangle at 99, 100 of size
// 642x504.
QRect outerRect(qulonglong window) {
    return clientRect(window).marginsAdded(frameExtents(window));
}

// --sync returns only once the window is active, so keys sent next reach it.
void activate(qulonglong window) {
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
}

void movePointer(const QPoint& screen) {
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                    QString::number(screen.x()), QString::number(screen.y())});
}

void click(const QPoint& screen) {
    movePointer(screen);
    run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

void rightClick(const QPoint& screen) {
    movePointer(screen);
    run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")});
}

void key(const QString& keys) {
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

// Key by key: "xdotool type" remaps keys on the fly, which Xvfb does not always
// pass on in time.
void type(const QString& text) {
    // Each character is its own key argument, so "ab" runs "xdotool key a b".
    QStringList args{QStringLiteral("key")};
    for (const QChar c : text)
        args.append(QString(c));
    run(QStringLiteral("xdotool"), args);
}

qulonglong findWindowNamed(qint64 pid, const QString& name) {
    const QString out = run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--pid"), QString::number(pid),
                             QStringLiteral("--name"), QLatin1Char('^') + name + QLatin1Char('$')});
    const QStringList ids = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return ids.isEmpty() ? 0 : ids.first().trimmed().toULongLong();
}

void closeWindow(qulonglong window) {
    activate(window);
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
}

// Polls every 50 ms, letting the test's event loop run in between. It returns the last rectangle
// read, so the caller compares it with expected to learn whether the wait succeeded.
QRect waitForOuter(qulonglong window, const QRect& expected) {
    QRect seen;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < windowDeadlineMs) {
        seen = outerRect(window);
        if (seen == expected)
            break;
        QTest::qWait(50);
    }
    return seen;
}

// Window id 0 grabs the whole screen at these pixels. RGB32 gives every grab the same format for
// pixel comparisons.
QImage grab(const QRect& screen) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, screen.x(), screen.y(), screen.width(), screen.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace XDriver

// The copy lives in the folder beside the settings files the test writes there. XDG_RUNTIME_DIR
// also points into the folder, and the program's output is forwarded into the test's.
ProgramRun::ProgramRun(const TempProgramFolder& folder)
    : program_(folder.file(QStringLiteral("varnolt"))) {
    QFile::copy(programPath(), program_);
    QFile::setPermissions(program_, QFile::permissions(program_) | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
}

ProgramRun::~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

bool ProgramRun::start() {
    process_.start(program_, {});
    return process_.waitForStarted(windowDeadlineMs);
}

qulonglong ProgramRun::waitForWindow() {
    qulonglong window = 0;
    QElapsedTimer t;
    t.start();
    // The loop also stops once the process has ended, so a program that dies returns 0 at once
    // rather than after the deadline.
    while (!window && t.elapsed() < windowDeadlineMs && process_.state() == QProcess::Running) {
        window = XDriver::findWindow(process_.processId());
        if (!window)
            QTest::qWait(50);
    }
    return window;
}

bool ProgramRun::waitForExit(int timeoutMs) {
    return process_.waitForFinished(timeoutMs);
}

qulonglong ProgramRun::startWindow() {
    window_ = start() ? waitForWindow() : 0;
    return window_;
}

// An empty QRect means no window appeared. Otherwise the result equals outer only if the window
// reached it in time.
QRect ProgramRun::startShown(const QRect& outer) {
    return startWindow() ? XDriver::waitForOuter(window_, outer) : QRect();
}

bool ProgramRun::close() {
    XDriver::closeWindow(window_);
    return waitForExit();
}
