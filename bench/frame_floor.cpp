// The least any Qt widget terminal can spend on showing a stream: reads the
// device as the window does and moves a blank picture the size of port 1's
// terminal by the rows the bytes would fill, at the terminal's frame rate, but
// paints no text. Run on a real X server beside the window (bench/xdisplay.py).
//
//   varnolt_frame_floor --serve DEVICE [--ascii] [--size 738x339]
#include "terminal/widgets/TerminalView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

class FloorView : public QWidget {
public:
    FloorView(bool hex, QSize size) : hex_(hex) {
        setWindowTitle(QStringLiteral("frame floor"));
        setAutoFillBackground(true);
        setPalette(QPalette(Qt::black, Qt::white));
        QFont font(QStringLiteral("Courier New"), 8);
        font.setStyleHint(QFont::TypeWriter);
        const QFontMetrics metrics(font);
        rowHeight_ = metrics.height();
        charsPerRow_ = std::max(3, (size.width() - 2 * TerminalView::kMargin) /
                                       std::max(1, metrics.horizontalAdvance(u'0')));
        if (hex_)
            charsPerRow_ -= charsPerRow_ % 3;
        resize(size);
        frame_.setSingleShot(true);
        frame_.setTimerType(Qt::PreciseTimer);
        connect(&frame_, &QTimer::timeout, this, &FloorView::showFrame);
    }

    void received(const char* bytes, qsizetype size) {
        if (hex_) {
            chars_ += 3 * size;
        } else {
            for (qsizetype i = 0; i < size; ++i)
                rows_ += bytes[i] == '\n';
        }
        if (frame_.isActive())
            return;
        frame_.start(TerminalView::frameDelayMs(sinceFrame_));
    }

private:
    void showFrame() {
        sinceFrame_.start();
        const int rows = int(rows_ + chars_ / charsPerRow_);
        chars_ %= charsPerRow_;
        rows_ = 0;
        const int pixels = std::min(height(), rows * rowHeight_);
        if (pixels <= 0)
            return;
        if (pixels < height())
            scroll(0, -pixels);
        else
            update();
    }

    bool hex_;
    int rowHeight_ = 1;
    int charsPerRow_ = 3;
    qint64 chars_ = 0;
    qint64 rows_ = 0;
    QTimer frame_;
    QElapsedTimer sinceFrame_;
};

} // namespace

int main(int argc, char** argv) {
    QString device;
    bool hex = true;
    QSize size(738, 339);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--serve" && i + 1 < argc)
            device = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--ascii")
            hex = false;
        else if (arg == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &size.rwidth(), &size.rheight());
    }
    QApplication app(argc, argv);
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (device.isEmpty() || fd < 0) {
        std::fprintf(stderr, "frame floor: cannot open the device\n");
        return 1;
    }
    termios raw{};
    if (::tcgetattr(fd, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    FloorView view(hex, size);
    QSocketNotifier readable(fd, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            view.received(buffer, got);
    });
    view.show();
    std::printf("window 0x%llx\nready\n", static_cast<unsigned long long>(view.winId()));
    std::fflush(stdout);
    const int code = app.exec();
    ::close(fd);
    return code;
}
