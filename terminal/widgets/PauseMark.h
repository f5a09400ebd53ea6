#pragma once

#include <QLabel>

// The mark at a paused terminal's bottom: how many lines came since the pause.
// A click on it follows the end again.
class PauseMark : public QLabel {
    Q_OBJECT
public:
    explicit PauseMark(QWidget* parent = nullptr);

    void setLines(int lines);
    int lines() const { return lines_; }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int lines_ = -1;
};
