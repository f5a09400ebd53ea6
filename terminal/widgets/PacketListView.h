#pragma once

#include <QByteArray>
#include <QListWidget>

// The port-2 list view: one item per packet end, shown as the packet's hex byte
// text without its last blank. With "keep newest visible" on, the newest item
// is selected after each packet, which scrolls the list to it. The list drops
// its oldest items beyond kMaxItems items or kMaxChars characters of text in
// all, so a long session cannot fill the memory with packets nobody scrolls
// back to; the newest item is always kept whole.
//
// An item keeps its packet's bytes and makes text only of what is shown: a
// row's worth of characters (kShownChars), or all of it for a copy.
class PacketListView : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 10000;
    static constexpr qsizetype kMaxChars = 4 * 1024 * 1024;
    static constexpr qsizetype kShownChars = 2048;

    explicit PacketListView(QWidget* parent = nullptr);

    void addPacketItem(const QByteArray& packet);
    // The whole text of the item in `row`.
    QString packetText(int row) const;
    // The newest item in red, with the tool tip.
    void markLastItem(const QString& toolTip);
    // Drops the oldest items that an item of `chars` characters would push out.
    void makeRoomFor(qsizetype chars);
    // Removes every item; hides QListWidget::clear so the character count follows.
    void clear();
    void setKeepNewestVisible(bool keep) { keepNewestVisible_ = keep; }
    bool keepNewestVisible() const { return keepNewestVisible_; }
    void setFontPointSize(int points);

protected:
    // Copying an item gives its whole packet, not the row's worth it shows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOutAppendedRow();

    bool keepNewestVisible_ = false;
    qsizetype heldChars_ = 0;
};
