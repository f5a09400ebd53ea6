/*
 * Tests the frame check module against known values. It covers catalogue lookup by index, each
 * algorithm's name, width and check value over "123456789", and the check bytes of sample protocol
 * frames in both byte orders with leading bytes left uncovered. It also covers verifyFrame's
 * verdict on received frames. A round trip over every entry of checkAlgorithms() in both orders
 * ties the send side (checkBytes, withCheck) to the receive side (verifyFrame).
 */
#include "codecs/FrameCheck.h"

#include <QtTest>

namespace {

// Reads a hex string such as "C5CD" into the bytes 0xC5 0xCD, so frames and checks can be written
// compactly in the tables.
QByteArray bytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

} // namespace

class TestFrameCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each algorithm against its catalogue check value, computed, not copied
    // from the table that shows it.
    void catalogueCheckValues_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("expected");
        // Each row gives the catalogue index, the expected name, the width in bytes and the value
        // for "123456789". The simple sums fit those bytes (0x31 to 0x39): they add up to 0x1DD,
        // whose low byte 0xDD is the SUM-8 value, and whose negation in one byte, 0x100 - 0xDD =
        // 0x23, is the LRC value.
        const auto row = [](int index, const char* name, int width, quint32 expected) {
            QTest::newRow(name) << index << QString::fromLatin1(name) << width << expected;
        };
        row(0, "CRC-16/MODBUS", 2, 0x4B37);
        row(1, "CRC-16/IBM-3740", 2, 0x29B1);
        row(2, "CRC-16/XMODEM", 2, 0x31C3);
        row(3, "CRC-16/KERMIT", 2, 0x2189);
        row(4, "CRC-8/SMBUS", 1, 0xF4);
        row(5, "CRC-8/MAXIM-DOW", 1, 0xA1);
        row(6, "CRC-32/ISO-HDLC", 4, 0xCBF43926);
        row(7, "XOR-8", 1, 0x31);
        row(8, "SUM-8", 1, 0xDD);
        row(9, "LRC", 1, 0x23);
    }
    void catalogueCheckValues() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(quint32, expected);
        // An index inside the catalogue must give an algorithm. Its info must match the row, and
        // both the computed value and the stored checkValue field must equal the expected number,
        // so the table and the code cannot drift apart.
        const std::optional<CheckAlgorithm> algorithm = checkAlgorithmAt(index);
        QVERIFY(algorithm);
        const CheckAlgorithmInfo& info = checkAlgorithmInfo(*algorithm);
        QCOMPARE(QString::fromLatin1(info.name), name);
        QCOMPARE(info.width, width);
        QCOMPARE(checkValue(*algorithm, "123456789"), expected);
        QCOMPARE(info.checkValue, expected);
    }

    void outsideTheCatalogueIsNoAlgorithm() {
        QVERIFY(!checkAlgorithmAt(-1));
        // Valid indices run from 0 to kCheckAlgorithmCount - 1, so both -1 and the count itself
        // must give an empty optional.
        QVERIFY(!checkAlgorithmAt(kCheckAlgorithmCount));
    }

    // Frames of real protocols, the check appended as they send it.
    void realFrames_data() {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("skip");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("check");
        // The data table holds algorithms and orders as ints, and realFrames casts them back to
        // the enums.
        const int low = int(CheckByteOrder::LowFirst);
        const int high = int(CheckByteOrder::HighFirst);
        QTest::newRow("Modbus read holding registers")
            << int(CheckAlgorithm::Crc16Modbus) << low << 0 << bytes("01030000000A")
            << bytes("C5CD");
        QTest::newRow("Modbus write single register")
            << int(CheckAlgorithm::Crc16Modbus) << low << 0 << bytes("010600010003")
            << bytes("980B");
        QTest::newRow("Modbus read, high byte first")
            << int(CheckAlgorithm::Crc16Modbus) << high << 0 << bytes("01030000000A")
            << bytes("CDC5");
        // The LRC of this frame fits the same rule as the catalogue row: 01 + 03 + 0A = 0x0E, and
        // 0x100 - 0x0E = 0xF2.
        QTest::newRow("Modbus ASCII LRC")
            << int(CheckAlgorithm::Lrc) << low << 0 << bytes("01030000000A") << bytes("F2");
        // With skip 1 the leading 0x02 is left out, so 0x41 ^ 0x42 ^ 0x43 = 0x40; covering the
        // 0x02 as well would give 0x42.
        QTest::newRow("XOR after a start byte")
            << int(CheckAlgorithm::Xor8) << low << 1 << bytes("02414243") << bytes("40");
        // 0xFF + 0x02 = 0x101, and only the low byte 0x01 is kept.
        QTest::newRow("SUM-8 wraps")
            << int(CheckAlgorithm::Sum8) << low << 0 << bytes("FF02") << bytes("01");
        // The same CRC-32 value is appended as CB F4 39 26 with the high byte first, or as 26 39
        // F4 CB in the next row with the low byte first.
        QTest::newRow("CRC-32 high byte first") << int(CheckAlgorithm::Crc32IsoHdlc) << high << 0
                                                << QByteArray("123456789") << bytes("CBF43926");
        QTest::newRow("CRC-32 low byte first") << int(CheckAlgorithm::Crc32IsoHdlc) << low << 0
                                               << QByteArray("123456789") << bytes("2639F4CB");
        // Skip 2 leaves "AB" out, so the covered bytes are exactly the catalogue input and the
        // result equals the XMODEM catalogue value 0x31C3.
        QTest::newRow("range from byte 3") << int(CheckAlgorithm::Crc16Xmodem) << high << 2
                                           << QByteArray("AB123456789") << bytes("31C3");
        // A skip beyond the end of the frame covers no bytes, so the result is the same FFFF that
        // the empty-frame row gives.
        QTest::newRow("range past the end covers nothing")
            << int(CheckAlgorithm::Crc16Ibm3740) << high << 10 << bytes("0102") << bytes("FFFF");
        QTest::newRow("empty frame")
            << int(CheckAlgorithm::Crc16Modbus) << low << 0 << QByteArray() << bytes("FFFF");
    }
    void realFrames() {
        QFETCH(int, algorithm);
        QFETCH(int, order);
        QFETCH(int, skip);
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, check);
        const FrameCheck frameCheck{CheckAlgorithm(algorithm), CheckByteOrder(order), skip};
        // Both sides are compared as spaced upper-case hex, so a failure prints readable byte
        // values.
        QCOMPARE(checkBytes(frameCheck, frame).toHex(' ').toUpper(), check.toHex(' ').toUpper());
        // withCheck must return the frame unchanged with exactly those check bytes appended.
        QCOMPARE(withCheck(frameCheck, frame), frame + check);
    }

    void verifyFrames_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("skip");
        QTest::addColumn<bool>("good");
        QTest::newRow("good") << bytes("01030000000AC5CD") << 0 << true;
        QTest::newRow("one bit flipped in the data") << bytes("01030000000BC5CD") << 0 << false;
        QTest::newRow("check bytes swapped") << bytes("01030000000ACDC5") << 0 << false;
        // A frame holding only the two check bytes has empty data, and FFFF is the check of empty
        // data, so the frame is Good.
        QTest::newRow("only the check") << bytes("FFFF") << 0 << true;
        // Frames shorter than the check, including the empty one below, must give Bad.
        QTest::newRow("shorter than the check") << bytes("FF") << 0 << false;
        QTest::newRow("empty") << QByteArray() << 0 << false;
        // C5CD was computed over all six data bytes. With skip 1 only five bytes are covered,
        // their CRC differs, and the verdict is Bad whatever the skipped byte holds.
        QTest::newRow("skipped byte not covered") << bytes("FF030000000AC5CD") << 1 << false;
        // Three bytes cannot hold 2 skipped bytes plus a 2-byte check, so the frame is Bad.
        QTest::newRow("shorter than skip and check") << bytes("01FFFF") << 2 << false;
    }
    void verifyFrames() {
        QFETCH(QByteArray, frame);
        QFETCH(int, skip);
        QFETCH(bool, good);
        // Only skipBytes is changed from the default. The good row passes only if the default
        // algorithm and order produce C5 CD for this data, as the Modbus row of realFrames does.
        FrameCheck frameCheck;
        frameCheck.skipBytes = skip;
        QCOMPARE(verifyFrame(frameCheck, frame) == FrameVerdict::Good, good);
    }

    // What is added on send passes on receive, for every algorithm and order.
    void appendedCheckVerifies() {
        const QByteArray frame = bytes("11220033FF80017E");
        for (const CheckAlgorithmInfo& info : checkAlgorithms()) {
            for (const CheckByteOrder order :
                 {CheckByteOrder::LowFirst, CheckByteOrder::HighFirst}) {
                // Skip 1 with the flip at index 3 keeps the changed byte inside the covered data
                // for every check width, since the 8-byte frame comes before the check.
                const FrameCheck frameCheck{info.algorithm, order, 1};
                QByteArray sent = withCheck(frameCheck, frame);
                QCOMPARE(sent.size(), frame.size() + info.width);
                QCOMPARE(verifyFrame(frameCheck, sent), FrameVerdict::Good);
                // Bit 4 of byte 3 is flipped after sending; every algorithm must then report Bad,
                // and a failure prints the algorithm's name.
                sent[3] = char(sent[3] ^ 0x10);
                QVERIFY2(verifyFrame(frameCheck, sent) == FrameVerdict::Bad, info.name);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestFrameCheck)
#include "tst_framecheck.moc"
