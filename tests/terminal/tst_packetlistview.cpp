#include "terminal/widgets/PacketListView.h"

#include <QClipboard>
#include <QtTest>

namespace {

// A packet of `chars` characters of text (one less rounds up to a whole byte)
// whose every byte is `byte`.
QByteArray packetOfChars(qsizetype chars, char byte) {
    return QByteArray((chars + 1) / 3, byte);
}

} // namespace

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
        for (const QByteArray& packet : {QByteArray("\x01\x03"), QByteArray(), QByteArray("\xFF")})
            list.addPacketItem(packet);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(1)->text(), QString());
        QCOMPARE(list.currentRow(), currentRow);
    }

    // The list's row size, which sets its scroll range, is what the item view
    // measures for the shown text, for every text and in every font, also
    // when a size measured before would answer for it.
    void rowSizeIsTheMeasuredSize_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("hex bytes") << QStringLiteral("01 03 00 0A ");
        QTest::newRow("same length, other bytes") << QStringLiteral("FF EE 7D 10 ");
        QTest::newRow("same length, not hex") << QStringLiteral("Wide mmm WW ");
        QTest::newRow("empty") << QString();
        QTest::newRow("longer than a row shows") << QStringLiteral("AB ").repeated(1000);
        QTest::newRow("lower case hex") << QStringLiteral("ab cd ef ");
    }
    void rowSizeIsTheMeasuredSize() {
        QFETCH(QString, text);
        PacketListView list;
        QListWidget measured;
        measured.setFont(list.font());
        const auto sizeOf = [](QListWidget& w, const QString& itemText) {
            w.clear();
            w.addItem(itemText);
            QStyleOptionViewItem option;
            option.initFrom(&w);
            option.font = w.font();
            return w.itemDelegate()->sizeHint(option, w.model()->index(0, 0));
        };
        const QString shown = text.left(2048);
        for (const int points : {12, 9, 12}) {
            list.setFontPointSize(points);
            QFont f = measured.font();
            f.setPointSize(points);
            measured.setFont(f);
            // Measured first for a hex text of the same length, then for the text.
            sizeOf(list, QString(text.size(), QLatin1Char('0')));
            QCOMPARE(sizeOf(list, text), sizeOf(measured, shown));
        }
    }

    void oldestItemsGoBeyondTheLimit() {
        PacketListView list;
        list.setKeepNewestVisible(true);
        const auto packet = [](int i) {
            const char bytes[] = {char(i >> 8), char(i)};
            return QByteArray(bytes, 2);
        };
        for (int i = 0; i < PacketListView::kMaxItems + 5; ++i)
            list.addPacketItem(packet(i));
        QCOMPARE(list.count(), PacketListView::kMaxItems);
        QCOMPARE(list.item(0)->text(), QStringLiteral("00 05"));
        QCOMPARE(list.currentItem()->text(), QStringLiteral("27 14"));
    }

    // A row shows the start of its packet; copying the item gives all of it,
    // as it does for a short packet.
    void copyGivesTheWholePacket_data() {
        QTest::addColumn<int>("bytes");
        QTest::newRow("short") << 3;
        QTest::newRow("longer than a row shows") << 5000;
    }
    void copyGivesTheWholePacket() {
        QFETCH(int, bytes);
        PacketListView list;
        QByteArray packet;
        for (int i = 0; i < bytes; ++i)
            packet.append(char(i * 7));
        list.addPacketItem(QByteArray("\x01"));
        list.addPacketItem(packet);
        list.addPacketItem(QByteArray("\x02"));
        QString whole;
        for (const char byte : packet)
            whole += QStringLiteral("%1 ").arg(quint8(byte), 2, 16, QLatin1Char('0')).toUpper();
        whole.chop(1);
        QCOMPARE(list.item(1)->text(), whole.left(PacketListView::kShownChars));
        QCOMPARE(list.packetText(1), whole);
        list.setCurrentRow(1);
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(&list, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), whole);
    }

    // Long packets are bounded by their characters too; the newest stays whole
    // even when it alone is over the bound, and clearing starts the count anew.
    void oldestItemsGoBeyondTheCharacterBound() {
        PacketListView list;
        const qsizetype quarter = PacketListView::kMaxChars / 4;
        for (int i = 0; i < 6; ++i)
            list.addPacketItem(packetOfChars(quarter, char(0xAA + 0x11 * i)));
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.item(0)->text().front(), QLatin1Char('C'));
        list.addPacketItem(packetOfChars(PacketListView::kMaxChars + 10, char(0xFF)));
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.packetText(0).size(), PacketListView::kMaxChars + 10);
        list.clear();
        for (int i = 0; i < 4; ++i)
            list.addPacketItem(packetOfChars(quarter, 'a'));
        QCOMPARE(list.count(), 4);
    }

    // Room made ahead of a packet drops exactly what adding it would drop.
    void roomIsMadeAheadOfAPacket() {
        PacketListView list;
        const qsizetype quarter = PacketListView::kMaxChars / 4;
        for (int i = 0; i < 3; ++i)
            list.addPacketItem(packetOfChars(quarter, char(0xAA + 0x11 * i)));
        list.makeRoomFor(2 * quarter);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(0)->text().front(), QLatin1Char('B'));
        list.addPacketItem(packetOfChars(2 * quarter, char(0xDD)));
        QCOMPARE(list.count(), 3);
    }
};

QTEST_MAIN(TestPacketListView)
#include "tst_packetlistview.moc"
