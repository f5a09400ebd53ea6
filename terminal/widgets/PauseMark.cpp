/*
 * A clickable label. setLines rewrites the text and resizes to fit only when the count changes,
 * and a left-button press emits clicked.
 */
#include "terminal/widgets/PauseMark.h"

#include <QMouseEvent>

PauseMark::PauseMark(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("pauseMark"));
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setMargin(2);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFrameShape(QFrame::Box);
    setToolTip(QStringLiteral("Щёлкните, чтобы вернуться в конец"));
    // lines_ starts at -1, so this call is not skipped and the label gets its first text.
    setLines(0);
}

void PauseMark::setLines(int lines) {
    if (lines == lines_)
        return;
    lines_ = lines;
    setText(QStringLiteral("Пауза, новых строк: %1 \u25BC").arg(lines));
    adjustSize();
}

void PauseMark::mousePressEvent(QMouseEvent* event) {
    // The signal fires on the press, not on the release.
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}

void PauseMark::mouseReleaseEvent(QMouseEvent* event) {
    // Accepting the release keeps it from going on to the parent widget.
    event->accept();
}
