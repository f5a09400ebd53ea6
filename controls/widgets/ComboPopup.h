#pragma once

#include <QFrame>
#include <functional>

class QKeyEvent;
class QListWidget;

// The dropped-down part of Com_bo. Keys typed while it is open belong to the
// owner, so they are handed to keyHandler; a mouse pick is reported by Picked.
class ComboPopup : public QFrame {
    Q_OBJECT
public:
    explicit ComboPopup(QWidget* owner);

    void setKeyHandler(std::function<void(QKeyEvent*)> handler);
    void setItems(const QStringList& items, const QFont& font);
    void setCurrentRow(int row);
    int currentRow() const;
    void openBelow(QWidget* anchor);

Q_SIGNALS:
    void Picked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QListWidget* list_;
    std::function<void(QKeyEvent*)> keyHandler_;
};
