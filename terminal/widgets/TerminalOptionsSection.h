#pragma once

#include "terminal/TerminalOptions.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QSpinBox;

// The terminal's part of a port's options: pause on scroll, the lines kept,
// time stamps, what was sent and (port 1) the monitor of the line. It shows
// the options it is loaded with and gives back what the user chose.
class TerminalOptionsSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString Heading = QStringLiteral("Терминал");

    explicit TerminalOptionsSection(QWidget* parent = nullptr);

    void load(const TerminalOptions& options);
    TerminalOptions options() const;

    QCheckBox* pauseBox() const { return pause_; }
    QSpinBox* historyBox() const { return history_; }
    QComboBox* stampsList() const { return stamps_; }
    QCheckBox* sentBox() const { return sent_; }
    QCheckBox* copyStampsBox() const { return copyStamps_; }
    // Only port 1's section shows it.
    QCheckBox* monitorBox() const { return monitor_; }

private:
    QCheckBox* pause_;
    QSpinBox* history_;
    QComboBox* stamps_;
    QCheckBox* sent_;
    QCheckBox* copyStamps_;
    QCheckBox* monitor_;
};
