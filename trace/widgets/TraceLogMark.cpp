/*
 * A red label hidden when made, shown above its sibling widgets with the stop reason in its tool
 * tip by showStopped, and hidden again by clear.
 */
#include "trace/widgets/TraceLogMark.h"

TraceLogMark::TraceLogMark(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("traceLogMark"));
    setStyleSheet(QStringLiteral("background: rgb(255, 0, 0); border-radius: 4px;"));
    hide();
}

void TraceLogMark::showStopped(const QString& why) {
    setToolTip(StoppedText.arg(why));
    show();
    raise();
}

void TraceLogMark::clear() {
    hide();
    setToolTip(QString());
}
