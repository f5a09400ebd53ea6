#pragma once

#include <QWidget>

class QLineEdit;
class WindowActivationWatcher;

// What EntryField and ColorEntryField share: one frameless single-line text
// box whose events are handed on to the holding window.
class EntryBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int FixedHeight = 17;

    QString Text() const;
    void setText(const QString& text);
    QFont Font1() const;
    void setFont1(const QFont& font);
    void Refresh();
    QLineEdit* lineEdit() const { return text_; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void Click();
    void Change();
    void DblClick();
    // A handler may change keyAscii: 0 drops the character, another code
    // replaces it.
    void KeyPress(int& keyAscii);

protected:
    EntryBase(int textTop, QWidget* parent);

    void setTextColour(const QColor& colour);
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void windowActivated() = 0;
    virtual void windowDeactivated() = 0;

private:
    bool filterKeyPress(QKeyEvent* event);

    QLineEdit* text_;
    WindowActivationWatcher* activation_;
    int textTop_;
};
