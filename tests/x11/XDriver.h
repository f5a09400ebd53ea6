#pragma once

#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

class TempProgramFolder;

// Drives windows on the test's X server from outside, as a user and a window
// manager see them: xdotool for input, xwininfo and xprop for geometry.
namespace XDriver {

// Output of a tool; empty if it failed or took longer than timeoutMs.
QString run(const QString& program, const QStringList& args, int timeoutMs = 30000);

// The visible top-level window named "Varnolt" of the process, 0 until there is one.
qulonglong findWindow(qint64 pid);
// The first visible window of that WM_CLASS, 0 if none.
qulonglong findWindowOfClass(const QString& windowClass);
// Client area in screen pixels.
QRect clientRect(qulonglong window);
// The frame the window manager put round it (_NET_FRAME_EXTENTS).
QMargins frameExtents(qulonglong window);
// Frame and client: what the user sees of the window.
QRect outerRect(qulonglong window);

void activate(qulonglong window);
// A left click at a point of the screen.
void click(const QPoint& screen);
void movePointer(const QPoint& screen);
// A right click there.
void rightClick(const QPoint& screen);
// Keys pressed as xdotool names them ("ctrl+1", "Return"), and text typed, to
// the window with the keyboard focus.
void key(const QString& keys);
void type(const QString& text);
// The first visible window of the process whose name is exactly this, 0 if none.
qulonglong findWindowNamed(qint64 pid, const QString& name);
// Closes as the user does: the window manager's Alt+F4.
void closeWindow(qulonglong window);
// Waits until the window shows the outer rectangle; the last one seen.
QRect waitForOuter(qulonglong window, const QRect& expected);

// A piece of the screen as the X server holds it.
QImage grab(const QRect& screen);

} // namespace XDriver

// The real program, copied into a temporary program folder and started on the
// test's X server.
class ProgramRun {
public:
    explicit ProgramRun(const TempProgramFolder& folder);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool start();
    // Waits for its window; 0 if none came in time.
    qulonglong waitForWindow();
    bool waitForExit(int timeoutMs = 30000);
    QProcess& process() { return process_; }

    // Starts it and waits for its window; 0 if it did not start or no window
    // came in time.
    qulonglong startWindow();
    // Also waits for the window to show the outer rectangle: the one it shows
    // in the end, empty without a window.
    QRect startShown(const QRect& outer);
    // The window that startWindow() or startShown() waited for.
    qulonglong window() const { return window_; }
    // The user closes that window; true once the program has ended.
    bool close();

private:
    QProcess process_;
    QString program_;
    qulonglong window_ = 0;
};
