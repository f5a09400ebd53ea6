#include "terminal/widgets/PacketListView.h"

#include <QtTest>

class TestPacketListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newestItemIsSelectedOnlyWhenAsked_data() {
        QTest::addColumn<bool>("keepNewest");
        QTest::addColumn<int>("currentRow");
        QTest::newRow("keep newest") << true << 2;
        QTest::newRow("left alone") << false << -1;
    }
    void newestItemIsSelectedOnlyWhenAsked() {
        QFETCH(bool, keepNewest);
        QFETCH(int, currentRow);
        PacketListView list;
        list.setKeepNewestVisible(keepNewest);
        for (const char* packet : {"01 03", "", "FF"})
            list.addPacketItem(QString::fromLatin1(packet));
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(1)->text(), QString());
        QCOMPARE(list.currentRow(), currentRow);
    }

    void oldestItemsGoBeyondTheLimit() {
        PacketListView list;
        list.setKeepNewestVisible(true);
        for (int i = 0; i < PacketListView::kMaxItems + 5; ++i)
            list.addPacketItem(QString::number(i));
        QCOMPARE(list.count(), PacketListView::kMaxItems);
        QCOMPARE(list.item(0)->text(), QStringLiteral("5"));
        QCOMPARE(list.currentItem()->text(), QString::number(PacketListView::kMaxItems + 4));
    }

    // Long packets are bounded by their characters too; the newest stays whole
    // even when it alone is over the bound, and clearing starts the count anew.
    void oldestItemsGoBeyondTheCharacterBound() {
        PacketListView list;
        const qsizetype quarter = PacketListView::kMaxChars / 4;
        for (int i = 0; i < 6; ++i)
            list.addPacketItem(QString(quarter, QLatin1Char('A' + i)));
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.item(0)->text().front(), QLatin1Char('C'));
        list.addPacketItem(QString(PacketListView::kMaxChars + 10, QLatin1Char('Z')));
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.item(0)->text().size(), PacketListView::kMaxChars + 10);
        list.clear();
        for (int i = 0; i < 4; ++i)
            list.addPacketItem(QString(quarter, QLatin1Char('a')));
        QCOMPARE(list.count(), 4);
    }

    // Room made ahead of a packet drops exactly what adding it would drop.
    void roomIsMadeAheadOfAPacket() {
        PacketListView list;
        const qsizetype quarter = PacketListView::kMaxChars / 4;
        for (int i = 0; i < 3; ++i)
            list.addPacketItem(QString(quarter, QLatin1Char('A' + i)));
        list.makeRoomFor(2 * quarter);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(0)->text().front(), QLatin1Char('B'));
        list.addPacketItem(QString(2 * quarter, QLatin1Char('D')));
        QCOMPARE(list.count(), 3);
    }
};

QTEST_MAIN(TestPacketListView)
#include "tst_packetlistview.moc"
