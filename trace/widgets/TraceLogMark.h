#pragma once

#include <QLabel>

// A small red mark in a port's heading while its log has stopped; its tool
// tip says why. Hidden while the log runs or is off.
class TraceLogMark : public QLabel {
    Q_OBJECT
public:
    static inline const QString StoppedText = QStringLiteral("Журнал остановлен: %1");

    explicit TraceLogMark(QWidget* parent = nullptr);

    void showStopped(const QString& why);
    void clear();
};
