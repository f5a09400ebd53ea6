// The least any Qt widget terminal can spend on showing a stream: reads the
// device as the window does and moves a blank picture the size of port 1's
// terminal by the rows the bytes would fill, at the terminal's frame rate, but
// paints no text. Run on a real X server beside the window (bench/xdisplay.py).
// With --text it also paints the received lines' glyphs, each exposed row as
// one glyph run and the growing last row again each frame, as the terminal
// does: the floor of a widget that shows the text, without its model.
//
//   varnolt_frame_floor --serve DEVICE [--ascii] [--text] [--size 738x339]
#include "terminal/widgets/TerminalView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Counts the rows the received bytes would add and, at each frame, scrolls its picture up by that
// many pixel rows, so the cost is the scroll and repaint alone; with text it also keeps the
// visible rows and paints them.
class FloorView : public QWidget {
public:
    // Text is kept only in ASCII mode; in hex mode the flag is dropped and each byte counts as
    // three characters.
    FloorView(bool hex, bool text, QSize size) : hex_(hex), text_(text && !hex) {
        setWindowTitle(QStringLiteral("frame floor"));
        setAutoFillBackground(true);
        setPalette(QPalette(Qt::black, Qt::white));
        QFont font(QStringLiteral("Courier New"), 8);
        font.setStyleHint(QFont::TypeWriter);
        setFont(font);
        raw_ = QRawFont::fromFont(font);
        const QFontMetrics metrics(font);
        rowHeight_ = metrics.height();
        ascent_ = metrics.ascent();
        // Maps each code point below 128 to its glyph index once, so painting needs no text
        // shaping; if the font returns a different number of glyphs, the table stays all zeros.
        QString table(qsizetype(glyphOf_.size()), Qt::Uninitialized);
        for (std::size_t c = 0; c < glyphOf_.size(); ++c)
            table[qsizetype(c)] = QChar(char16_t(c));
        const QList<quint32> glyphs = raw_.glyphIndexesForString(table);
        if (std::size_t(glyphs.size()) == glyphOf_.size())
            std::copy(glyphs.cbegin(), glyphs.cend(), glyphOf_.begin());
        // The mean advance of ten digits keeps the fraction that a single digit's advance rounds
        // away: ten digits 61 pixels wide give 6.1 per column.
        advance_ = metrics.horizontalAdvance(QStringLiteral("0000000000")) / 10.0;
        // Columns that fit between the two margins, never fewer than 3: with 720 usable pixels and
        // 6-pixel digits, 120.
        charsPerRow_ = std::max(3, (size.width() - 2 * TerminalView::kMargin) /
                                       std::max(1, metrics.horizontalAdvance(u'0')));
        // A hex row holds whole "XX " cells, so 121 columns become 120.
        if (hex_)
            charsPerRow_ -= charsPerRow_ % 3;
        resize(size);
        // One shot per burst: received() starts it only while it is idle, so bytes arriving in the
        // meantime join the pending frame.
        frame_.setSingleShot(true);
        frame_.setTimerType(Qt::PreciseTimer);
        connect(&frame_, &QTimer::timeout, this, &FloorView::showFrame);
    }

    void received(const char* bytes, qsizetype size) {
        if (text_) {
            keepText(bytes, size);
        } else if (hex_) {
            chars_ += 3 * size;
        } else {
            // Without text, ASCII mode counts line feeds only, so long lines never wrap here.
            for (qsizetype i = 0; i < size; ++i)
                rows_ += bytes[i] == '\n';
        }
        if (frame_.isActive())
            return;
        // The delay comes from TerminalView::frameDelayMs, given the time since the last frame, so
        // frames are paced as the terminal paces them.
        frame_.start(TerminalView::frameDelayMs(sinceFrame_));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // Without text nothing is painted; the auto-filled background is the whole picture.
        if (!text_)
            return;
        QPainter painter(this);
        painter.setPen(Qt::black);
        const int count = int(rows_text_.size());
        // Rows are bottom-aligned above the margin; top can be negative, since keepText keeps one
        // row more than fits.
        const int top = height() - TerminalView::kMargin - count * rowHeight_;
        for (int i = 0; i < count; ++i) {
            const int y = top + i * rowHeight_;
            // Rows wholly outside the exposed rectangle are skipped, so a scroll repaints only the
            // band it uncovers.
            if (y + rowHeight_ <= event->rect().top() || y > event->rect().bottom())
                continue;
            const QString& row = rows_text_[std::size_t(i)];
            QList<quint32> glyphs;
            QList<QPointF> positions;
            glyphs.reserve(row.size());
            positions.reserve(row.size());
            for (qsizetype c = 0; c < row.size(); ++c) {
                const char16_t code = row[c].unicode();
                // Blanks and characters beyond the table get no glyph, but the others keep their
                // own column c, so gaps stay where they were.
                if (code == u' ' || code >= glyphOf_.size())
                    continue;
                glyphs.append(glyphOf_[code]);
                positions.append(QPointF(c * advance_, 0));
            }
            QGlyphRun run;
            run.setRawFont(raw_);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            // Glyph positions are relative to the row's baseline, which lies at y plus the ascent.
            painter.drawGlyphRun(QPointF(TerminalView::kMargin, y + ascent_), run);
        }
    }

private:
    // The rows the widget shows, bottom-aligned; the last one grows.
    void keepText(const char* bytes, qsizetype size) {
        // A new row starts on a line feed or when the last row is full; the line feed itself is
        // not stored, while the character that overflows a row opens the next one. Each new row
        // adds one to rows_ for the next frame.
        if (rows_text_.empty())
            rows_text_.emplace_back();
        for (qsizetype i = 0; i < size; ++i) {
            const char c = bytes[i];
            // Carriage returns are dropped, so "\r\n" ends a row only once.
            if (c == '\r')
                continue;
            if (c == '\n' || rows_text_.back().size() >= charsPerRow_) {
                rows_text_.emplace_back();
                ++rows_;
                if (c == '\n')
                    continue;
            }
            rows_text_.back().append(QLatin1Char(c));
        }
        // Keeps one row more than the height holds, which is the partly hidden top row: 339 pixels
        // of 13-pixel rows keep 27.
        const std::size_t shown = std::size_t(height() / rowHeight_ + 1);
        while (rows_text_.size() > shown)
            rows_text_.pop_front();
    }

    // Turns the counts since the last frame into whole rows and keeps the leftover characters:
    // with 120 columns and 250 characters, 2 rows move and 10 characters remain.
    void showFrame() {
        sinceFrame_.start();
        const int rows = int(rows_ + chars_ / charsPerRow_);
        chars_ %= charsPerRow_;
        rows_ = 0;
        // A move of the whole height or more repaints everything instead of scrolling.
        const int pixels = std::min(height(), rows * rowHeight_);
        if (text_) {
            // The row that was growing is painted again, as the terminal does.
            const int bottom = height() - TerminalView::kMargin;
            if (pixels > 0 && pixels < height())
                scroll(0, -pixels);
            else if (pixels > 0)
                update();
            // The new rows and the row just above them, which was the growing one, are repainted
            // even when no row was added.
            update(0, bottom - pixels - rowHeight_, width(), pixels + rowHeight_);
            return;
        }
        if (pixels <= 0)
            return;
        if (pixels < height())
            scroll(0, -pixels);
        else
            update();
    }

    bool hex_;
    bool text_;
    QRawFont raw_;
    int ascent_ = 0;
    std::array<quint32, 128> glyphOf_{};
    qreal advance_ = 0;
    std::deque<QString> rows_text_;
    int rowHeight_ = 1;
    int charsPerRow_ = 3;
    qint64 chars_ = 0;
    qint64 rows_ = 0;
    QTimer frame_;
    QElapsedTimer sinceFrame_;
};

} // namespace

// Unknown arguments are ignored, and --size leaves as it was any part it cannot read.
int main(int argc, char** argv) {
    QString device;
    bool hex = true;
    bool text = false;
    QSize size(738, 339);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--serve" && i + 1 < argc)
            device = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--ascii")
            hex = false;
        else if (arg == "--text")
            text = true;
        else if (arg == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &size.rwidth(), &size.rheight());
    }
    QApplication app(argc, argv);
    // Opened non-blocking and without becoming the controlling terminal; an empty path is also
    // reported as a failure below.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (device.isEmpty() || fd < 0) {
        std::fprintf(stderr, "frame floor: cannot open the device\n");
        return 1;
    }
    termios raw{};
    // Raw mode applies only when the descriptor is a terminal; other devices are read as they are.
    if (::tcgetattr(fd, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    FloorView view(hex, text, size);
    QSocketNotifier readable(fd, QSocketNotifier::Read);
    // Each notification reads at most 4096 bytes; end of file and errors are ignored.
    QObject::connect(&readable, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            view.received(buffer, got);
    });
    view.show();
    // The window id and "ready" go to standard output, flushed at once, so the script driving the
    // run can find the window.
    std::printf("window 0x%llx\nready\n", static_cast<unsigned long long>(view.winId()));
    std::fflush(stdout);
    const int code = app.exec();
    ::close(fd);
    return code;
}
