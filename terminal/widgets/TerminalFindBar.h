#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

// The bar under a terminal that finds text or bytes in it: the pattern field,
// previous and next, what was found and a close button. Enter finds the next
// hit, Shift+Enter the previous one, Escape closes the bar.
class TerminalFindBar : public QWidget {
    Q_OBJECT
public:
    explicit TerminalFindBar(QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* closeButton() const { return close_; }
    QString pattern() const;
    // What the last search gave: a hit or "Не найдено".
    void setFound(bool found);
    // The pattern is not hex byte text.
    void setBadPattern();
    QString status() const;

Q_SIGNALS:
    void patternEdited();
    void findRequested(bool backwards);
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    QToolButton* previous_;
    QToolButton* next_;
    QLabel* status_;
    QToolButton* close_;
};
