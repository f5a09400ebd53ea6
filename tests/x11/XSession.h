#pragma once

#include <QApplication>
#include <QString>
#include <QTest>

#include <sys/types.h>

// A private X server (Xvfb) on a display number it picks itself, with the
// openbox window manager on it. Started before the application object, so
// that the test's own Qt connects to it; ended with everything on it.
class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts both and sets DISPLAY; false with a reason in error() if not.
    bool start();
    void stop();

    QString display() const { return display_; }
    QString error() const { return error_; }

private:
    bool startServer();
    bool startWindowManager();

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    QString display_;
    QString error_;
};

// The main of a test on the real X server: the session first, then the
// application on it, the test object, and the session ended after them.
template <class Test> int runOnXSession(int argc, char** argv) {
    XSession session;
    if (!session.start()) {
        qCritical("%s", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    int result = 0;
    {
        QApplication app(argc, argv);
        Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    session.stop();
    return result;
}
