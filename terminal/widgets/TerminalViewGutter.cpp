/*
 * Sizes, builds and paints each line's gutter text. updateGutterWidth measures the gutter in digit
 * widths, and textWidth gives the rest of the viewport to TerminalRows, so a gutter change
 * re-wraps every row. gutterText builds one string per line: a stamp column of kStampChars, a
 * space, then a mark and a space. paintGutter draws the stamp part and the mark part separately,
 * at fixed columns and in their own colours.
 */
#include "terminal/widgets/TerminalView.h"

#include <QDateTime>
#include <QPainter>
#include <QtMath>

#include <algorithm>

// The gutter left of the text: each line's time stamp and direction mark,
// painted beside the line's first row and never part of the text.

namespace {

// Also the width of the "since" text, and the mark column starts one character past it.
constexpr int kStampChars = 12; // "hh:mm:ss.zzz"
// How far back "since the previous line" looks for a stamped line.
constexpr int kStampSearch = 64;

// A negative difference shows as +0.000. For 1,234,567 us, ms is 1234, giving "+1.234", padded on
// the left to 12 characters.
QString sinceText(qint64 us) {
    const qint64 ms = std::max<qint64>(0, us / 1000);
    return QStringLiteral("+%1.%2")
        .arg(ms / 1000)
        .arg(ms % 1000, 3, 10, QLatin1Char('0'))
        .rightJustified(kStampChars);
}

} // namespace

QColor TerminalView::colorOf(LineDirection direction) {
    switch (direction) {
    case LineDirection::Sent:
        return QColor(0, 80, 200);
    case LineDirection::OtherPort:
        return QColor(170, 40, 0);
    case LineDirection::Received:
        break;
    }
    return QColor(Qt::black);
}

// An equal gutter returns at once; otherwise the text width changes, so all rows are laid out
// again and shown now.
void TerminalView::setGutter(const Gutter& gutter) {
    if (gutter == gutter_)
        return;
    gutter_ = gutter;
    updateGutterWidth();
    rows_.setWidth(textWidth());
    layoutAll_ = true;
    viewport()->update();
    showPending();
}

void TerminalView::updateGutterWidth() {
    const bool stamps = gutter_.stamps != TerminalOptions::Stamps::None;
    // With stamps and marks, 12 + 1 + 2 = 15 digit widths; with marks only, 2; with neither, 0,
    // which makes gutterText return "".
    const int chars = (stamps ? kStampChars + 1 : 0) + (gutter_.marks ? 2 : 0);
    gutterWidth_ = qCeil(chars * QFontMetricsF(font()).horizontalAdvance(u'0'));
}

qreal TerminalView::textWidth() const {
    return viewport()->width() - 2 * kMargin - gutterWidth_;
}

QString TerminalView::gutterText(int line) const {
    if (gutterWidth_ == 0 || line < 0 || line >= lines_.lines() || lines_.lineLength(line) == 0)
        return {};
    const LineOrigin& origin = lines_.origin(line);
    QString out;
    switch (gutter_.stamps) {
    case TerminalOptions::Stamps::None:
        break;
    case TerminalOptions::Stamps::TimeOfDay:
        // A line without a stamp keeps a blank stamp column, so the marks of all lines stay
        // aligned.
        out = origin.stampUs == 0 ? QString(kStampChars, u' ')
                                  : QDateTime::fromMSecsSinceEpoch(origin.stampUs / 1000)
                                        .toString(QStringLiteral("hh:mm:ss.zzz"));
        break;
    case TerminalOptions::Stamps::SincePrevious: {
        out = QString(kStampChars, u' ');
        for (int before = line - 1; before >= std::max(0, line - kStampSearch); --before) {
            const qint64 previous = lines_.origin(before).stampUs;
            if (previous != 0 && lines_.lineLength(before) > 0) {
                if (origin.stampUs != 0)
                    out = sinceText(origin.stampUs - previous);
                break;
            }
        }
        break;
    }
    }
    // With no stamps, out is still empty here, so the mark starts at column 0, as markAt in
    // paintGutter expects.
    if (!out.isEmpty())
        out += u' ';
    if (gutter_.marks) {
        switch (origin.direction) {
        case LineDirection::Sent:
            out += SentMark;
            break;
        case LineDirection::OtherPort:
            out += Port2Mark;
            break;
        case LineDirection::Received:
            // A blank keeps the two-character mark column when received lines carry no mark of
            // their own.
            out += gutter_.monitor ? Port1Mark : QStringLiteral(" ");
            break;
        }
        out += u' ';
    }
    return out;
}

// Beside a line's first row only: its wrapped rows show a blank gutter.
void TerminalView::paintGutter(QPainter& painter, int index) {
    const TerminalRows::Row& row = rows_.at(index);
    // A row that does not start at its line's start continues a wrapped line.
    if (row.line >= lines_.lines() || row.start != lines_.lineStart(row.line))
        return;
    const QString text = gutterText(row.line);
    if (text.isEmpty())
        return;
    const qreal baseline = rowTop(index) + ascent_;
    painter.save();
    painter.setFont(font());
    const bool stamps = gutter_.stamps != TerminalOptions::Stamps::None;
    const qsizetype markAt = stamps ? kStampChars + 1 : 0;
    if (stamps) {
        painter.setPen(QColor(120, 120, 120));
        // Only the stamp part is drawn here; the mark is drawn on its own so that it can take the
        // direction's colour.
        painter.drawText(QPointF(kMargin, baseline), text.left(kStampChars));
    }
    if (gutter_.marks) {
        const LineDirection direction = lines_.origin(row.line).direction;
        painter.setPen(direction == LineDirection::Received ? palette().color(QPalette::Text)
                                                            : colorOf(direction));
        // Counted in the digit advance, the same unit updateGutterWidth sized the gutter in.
        const qreal x = kMargin + markAt * QFontMetricsF(font()).horizontalAdvance(u'0');
        painter.drawText(QPointF(x, baseline), text.mid(markAt, 1));
    }
    painter.restore();
}
