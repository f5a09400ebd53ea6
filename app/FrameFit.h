#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

// Gives a top-level window the outer rectangle it was asked for. A window
// manager adds its title bar and borders only after the window is mapped, so
// the client area first takes the whole outer size; once the frame is known
// the client is shrunk by it and the frame is put at the asked position.
class FrameFit : public QObject {
    Q_OBJECT
public:
    explicit FrameFit(QWidget& window);

    // The outer rectangle to reach, in pixels; sizes the client to it for now.
    void setTarget(const QRect& outer);
    // Starts watching for the frame; call when the window is first shown.
    void start();
    // Ends the watch where it is (the window closes).
    void stop();
    // True while the window still has the passing size given before its frame
    // was known: the frame is neither fitted nor given up on, and nobody has
    // resized the window meanwhile.
    bool pending() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check();
    void finish();

    QWidget& window_;
    QRect target_;
    QTimer poll_;
    QElapsedTimer since_;
    int nextLookMs_ = 0;
    bool done_ = false;
};
