#pragma once

#include <QListWidget>

// The port-2 list view: one item per packet end. With "keep newest visible" on,
// the newest item is selected after each packet, which scrolls the list to it.
// The list drops its oldest items beyond kMaxItems, so a long session cannot
// fill the memory with packets nobody scrolls back to.
class PacketListView : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 10000;

    explicit PacketListView(QWidget* parent = nullptr);

    void addPacketItem(const QString& text);
    void setKeepNewestVisible(bool keep) { keepNewestVisible_ = keep; }
    bool keepNewestVisible() const { return keepNewestVisible_; }
    void setFontPointSize(int points);

private:
    bool keepNewestVisible_ = false;
};
