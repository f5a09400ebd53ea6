#pragma once

#include <QListWidget>

// The port-2 list view: one item per packet end. With "keep newest visible" on,
// the newest item is selected after each packet, which scrolls the list to it.
// The list drops its oldest items beyond kMaxItems items or kMaxChars
// characters in all, so a long session cannot fill the memory with packets
// nobody scrolls back to; the newest item is always kept whole.
class PacketListView : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 10000;
    static constexpr qsizetype kMaxChars = 4 * 1024 * 1024;

    explicit PacketListView(QWidget* parent = nullptr);

    void addPacketItem(const QString& text);
    // The newest item in red, with the tool tip.
    void markLastItem(const QString& toolTip);
    // Drops the oldest items that an item of `chars` characters would push out.
    void makeRoomFor(qsizetype chars);
    // Removes every item; hides QListWidget::clear so the character count follows.
    void clear();
    void setKeepNewestVisible(bool keep) { keepNewestVisible_ = keep; }
    bool keepNewestVisible() const { return keepNewestVisible_; }
    void setFontPointSize(int points);

private:
    void layOutAppendedRow();

    bool keepNewestVisible_ = false;
    qsizetype heldChars_ = 0;
};
