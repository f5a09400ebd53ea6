#include "terminal/PacketListView.h"

PacketListView::PacketListView(QWidget* parent) : QListWidget(parent) {
    // Every item is one line of the same font: the view need not measure each one.
    setUniformItemSizes(true);
    QFont listFont(QStringLiteral("Courier New"), 12);
    listFont.setStyleHint(QFont::TypeWriter);
    setFont(listFont);
}

void PacketListView::addPacketItem(const QString& text) {
    while (count() >= kMaxItems)
        delete takeItem(0);
    addItem(text);
    if (keepNewestVisible_) {
        setCurrentRow(count() - 1);
        scrollToBottom();
    }
}

void PacketListView::setFontPointSize(int points) {
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}
