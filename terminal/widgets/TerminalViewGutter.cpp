#include "terminal/widgets/TerminalView.h"

#include <QDateTime>
#include <QPainter>
#include <QtMath>

#include <algorithm>

// The gutter left of the text: each line's time stamp and direction mark,
// painted beside the line's first row and never part of the text.

namespace {

constexpr int kStampChars = 12; // "hh:mm:ss.zzz"
// How far back "since the previous line" looks for a stamped line.
constexpr int kStampSearch = 64;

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
    const int chars = (stamps ? kStampChars + 1 : 0) + (gutter_.marks ? 2 : 0);
    gutterWidth_ = qCeil(chars * QFontMetricsF(font()).horizontalAdvance(u'0'));
}

qreal TerminalView::textWidth() const {
    return viewport()->width() - 2 * kMargin - gutterWidth_;
}

// "hh:mm:ss.zzz" in local time.
QString TerminalView::timeOfDay(qint64 stampUs) const {
    constexpr qint64 kHourMs = 3'600'000;
    constexpr qint64 kDayMs = 24 * kHourMs;
    const qint64 ms = stampUs / 1000;
    if (ms / kHourMs != offsetHour_) {
        offsetHour_ = ms / kHourMs;
        offsetMs_ = qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
    }
    const qint64 ofDay = ((ms + offsetMs_) % kDayMs + kDayMs) % kDayMs;
    const auto digits = [](qint64 value, int count, char16_t* at) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            at[i] = char16_t(u'0' + value % 10);
    };
    char16_t text[kStampChars] = {};
    digits(ofDay / kHourMs, 2, text);
    text[2] = u':';
    digits(ofDay / 60'000 % 60, 2, text + 3);
    text[5] = u':';
    digits(ofDay / 1000 % 60, 2, text + 6);
    text[8] = u'.';
    digits(ofDay % 1000, 3, text + 9);
    return QString(reinterpret_cast<const QChar*>(text), kStampChars);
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
        out = origin.stampUs == 0 ? QString(kStampChars, u' ') : timeOfDay(origin.stampUs);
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
    if (row.line >= lines_.lines() || row.start != lines_.lineStart(row.line))
        return;
    const QString text = gutterText(row.line);
    if (text.isEmpty())
        return;
    const qreal baseline = rowTop(index) + ascent_;
    painter.save();
    const bool stamps = gutter_.stamps != TerminalOptions::Stamps::None;
    const qsizetype markAt = stamps ? kStampChars + 1 : 0;
    if (stamps) {
        painter.setPen(QColor(120, 120, 120));
        glyphs_.draw(painter, QPointF(kMargin, baseline), QStringView(text).left(kStampChars),
                     rows_);
    }
    if (gutter_.marks) {
        const LineDirection direction = lines_.origin(row.line).direction;
        painter.setPen(direction == LineDirection::Received ? palette().color(QPalette::Text)
                                                            : colorOf(direction));
        const qreal x = kMargin + markAt * QFontMetricsF(font()).horizontalAdvance(u'0');
        glyphs_.draw(painter, QPointF(x, baseline), QStringView(text).mid(markAt, 1), rows_);
    }
    painter.restore();
}
