#pragma once

#include "terminal/TerminalOptions.h"

#include <QWidget>

class QCheckBox;
class QSpinBox;

// The terminal's part of a port's options: pause on scroll and the lines kept.
// It shows the options it is loaded with and gives back what the user chose.
class TerminalOptionsSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString Heading = QStringLiteral("Терминал");

    explicit TerminalOptionsSection(QWidget* parent = nullptr);

    void load(const TerminalOptions& options);
    TerminalOptions options() const;

    QCheckBox* pauseBox() const { return pause_; }
    QSpinBox* historyBox() const { return history_; }

private:
    QCheckBox* pause_;
    QSpinBox* history_;
};
