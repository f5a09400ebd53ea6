#include "analysis/window/PacketOptionsControl.h"
#include "app/MainControls.h"
#include "serial/widgets/PacketOptionsSection.h"
#include "support/WindowFixture.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/PortReceiver.h"
#include "terminal/window/ReceivePath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QRadioButton>
#include <QtTest>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace {

constexpr int WaitMs = 5000;

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void choose(QRadioButton* option) {
    if (!option->isChecked())
        click(option);
    QVERIFY(option->isChecked());
}

void chooseListEntry(Com_bo* list, const QStringList& entries, const QString& entry) {
    if (list->ListCount() == 0)
        for (const QString& e : entries)
            list->AddItem(e);
    QVERIFY(list->setText(entry));
}

QStringList packetTimes() {
    QStringList times;
    for (int ms = 30; ms <= 200; ms += 10)
        times << QString::number(ms);
    return times;
}

// The port open on its pseudo-terminal at the speed, in the HEX view, with
// the packet time chosen from its list; port 2 beside port 1.
void openPort(WindowFixture& fx, int port, const QString& speed, int packetTimeMs) {
    MainControls& c = fx.ui();
    if (port == 2 && !c.Both_term->isChecked())
        click(c.Both_term);
    const auto& speeds = port == 1 ? c.comps_ports : c.comps_ports2;
    for (QRadioButton* option : speeds) {
        if (option && option->text() == speed)
            choose(option);
    }
    choose(port == 1 ? c.params[0] : c.params2[0]);
    chooseListEntry(port == 1 ? c.Com_bo1 : c.Combo4, packetTimes(), QString::number(packetTimeMs));
    const QStringList names{QStringLiteral("COM1"), QStringLiteral("COM2")};
    chooseListEntry(port == 1 ? c.Combo1 : c.Com_bo2, names, names[port - 1]);
    fx.connectPort(port, port);
    SerialPort& p = port == 1 ? fx.form().MSComm1() : fx.form().MSComm2();
    QTRY_VERIFY_WITH_TIMEOUT(p.portOpen(), WaitMs);
}

// The user's way through the port options: the section shown with the
// options in force, its controls set, and the result applied.
void framePackets(WindowFixture& fx, int port, bool bySilence, bool characterSilence) {
    PacketOptionsControl& control = *fx.form().areas().packetOptions;
    std::unique_ptr<PacketOptionsSection> section(control.section(port, nullptr));
    section->packetEnd()->setCurrentIndex(bySilence ? 1 : 0);
    QCOMPARE(section->characterSilence()->isEnabled(), bySilence);
    if (section->characterSilence()->isChecked() != characterSilence)
        click(section->characterSilence());
    control.apply(port, section->options());
}

QString hexText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper()) + u' ';
}

QList<QByteArray> frames(int count, int length) {
    QList<QByteArray> out;
    for (int f = 0; f < count; ++f) {
        QByteArray frame;
        for (int i = 0; i < length; ++i)
            frame.append(char((f * 37 + i) & 0xFF));
        out << frame;
    }
    return out;
}

} // namespace

class TestPacketFramingWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The device sends frames as a device on a line does: each byte after a
    // short gap, so that a frame lasts longer than the packet time, or each
    // frame at once, with gaps between frames shorter than the packet time.
    // Framed by silence, every frame is one packet, byte for byte, in the
    // terminal, the list and the counters.
    void framesBecomePackets_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("packetTimeMs");
        QTest::addColumn<bool>("characterSilence");
        QTest::addColumn<int>("byteGapUs");
        QTest::addColumn<int>("frameGapMs");
        QTest::addColumn<int>("frameLength");
        // 40 bytes 4 ms apart last 160 ms against a silence of 60 ms.
        QTest::newRow("port 2, 9600, silence of the packet time, long frames")
            << 2 << "9600" << 60 << false << 4000 << 300 << 40;
        // 3.5 characters at 9600 are 4 ms; frames 80 ms apart, within one
        // packet time of 200 ms.
        QTest::newRow("port 2, 9600, 3.5 characters, short gaps")
            << 2 << "9600" << 200 << true << 0 << 80 << 12;
        QTest::newRow("port 2, 57600, 3.5 characters, short gaps")
            << 2 << "57600" << 200 << true << 0 << 80 << 12;
        QTest::newRow("port 1, 115200, 3.5 characters, short gaps")
            << 1 << "115200" << 200 << true << 0 << 80 << 12;
        QTest::newRow("port 1, 115200, silence of the packet time, long frames")
            << 1 << "115200" << 60 << false << 4000 << 300 << 40;
    }
    void framesBecomePackets() {
        QFETCH(int, port);
        QFETCH(QString, speed);
        QFETCH(int, packetTimeMs);
        QFETCH(bool, characterSilence);
        QFETCH(int, byteGapUs);
        QFETCH(int, frameGapMs);
        QFETCH(int, frameLength);
        WindowFixture fx;
        openPort(fx, port, speed, packetTimeMs);
        framePackets(fx, port, true, characterSilence);
        const QList<QByteArray> sent = frames(3, frameLength);

        // A thread plays the device, so that its timing does not wait for
        // the window's events.
        PtyPair& device = fx.pty(port);
        std::thread writer([&] {
            for (const QByteArray& frame : sent) {
                if (byteGapUs == 0) {
                    device.writeMaster(frame);
                } else {
                    for (const char byte : frame) {
                        device.writeMaster(QByteArray(1, byte));
                        ::usleep(useconds_t(byteGapUs));
                    }
                }
                ::usleep(useconds_t(frameGapMs) * 1000);
            }
        });
        TerminalView* terminal = port == 1 ? fx.ui().txtTerminal : fx.ui().txtTerminal2;
        QStringList expected;
        for (const QByteArray& frame : sent)
            expected << hexText(frame);
        QTRY_COMPARE_WITH_TIMEOUT(terminal->text().count(u'\n'), sent.size(), WaitMs);
        writer.join();
        QTest::qWait(frameGapMs);
        QCOMPARE(terminal->text().split(u'\n', Qt::SkipEmptyParts), expected);
        if (port == 2) {
            PacketListView* list = fx.ui().List1;
            QStringList items;
            for (int i = list->count() - sent.size(); i < list->count(); ++i)
                items << list->item(i)->text() + u' ';
            QCOMPARE(items, expected);
            QCOMPARE(fx.ui().Label4[7]->text(),
                     QStringLiteral("%1/%2").arg(sent.size()).arg(sent.size() * frameLength));
        }
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    // The same long frames with the packet time counted from the first byte,
    // as before: cut into pieces of one packet time, no byte lost or doubled.
    void fromTheFirstByteLongFramesAreCut() {
        WindowFixture fx;
        openPort(fx, 2, QStringLiteral("9600"), 60);
        framePackets(fx, 2, false, false);
        const QByteArray frame = frames(1, 40).first();
        PtyPair& device = fx.pty(2);
        std::atomic<bool> written = false;
        std::thread writer([&] {
            for (const char byte : frame) {
                device.writeMaster(QByteArray(1, byte));
                ::usleep(4000);
            }
            written = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(written, WaitMs);
        writer.join();
        QTRY_VERIFY_WITH_TIMEOUT(fx.ui().txtTerminal2->text().endsWith(u'\n'), WaitMs);
        const QStringList lines = fx.ui().txtTerminal2->text().split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 2, qPrintable(QString::number(lines.size())));
        QCOMPARE(lines.join(QString()), hexText(frame));
    }

    // Framed by silence, a device that never falls silent still gets its
    // packets ended, all bytes kept.
    void endlessStreamStillEndsPackets() {
        WindowFixture fx;
        openPort(fx, 2, QStringLiteral("9600"), 30);
        framePackets(fx, 2, true, false);
        PtyPair& device = fx.pty(2);
        QByteArray streamed;
        std::atomic<bool> written = false;
        std::thread writer([&] {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 2 * PortReceiver::kLongestSilentFramedPacketMs + 500) {
                const QByteArray chunk(4, char(0x55));
                device.writeMaster(chunk);
                streamed += chunk;
                ::usleep(5000);
            }
            written = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(written, 4 * PortReceiver::kLongestSilentFramedPacketMs);
        writer.join();
        QTRY_VERIFY_WITH_TIMEOUT(fx.ui().txtTerminal2->text().endsWith(u'\n'), WaitMs);
        const QString text = fx.ui().txtTerminal2->text();
        QCOMPARE(text.count(QStringLiteral("55 ")), streamed.size());
        QVERIFY(text.count(u'\n') >= 2);
    }

    // Bytes that break the silence while the window is busy, so that the
    // wait runs out before their notice is seen: the packet end finds them
    // and the packet goes on with them, one packet in the terminal and the
    // list.
    void bytesSeenLateStillBreakTheSilence() {
        WindowFixture fx;
        openPort(fx, 2, QStringLiteral("9600"), 30);
        framePackets(fx, 2, true, false);
        const QTimer& timer = fx.form().areas().receivePath->tmrRxLED2();
        QVERIFY(fx.pty(2).writeMaster(QByteArray("\x01", 1)));
        QDeadlineTimer deadline(WaitMs);
        while (!timer.isActive() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            ::usleep(500);
        }
        QVERIFY(timer.isActive());
        QVERIFY(fx.pty(2).writeMaster(QByteArray("\x02\x03", 2)));
        // Busy for longer than the silence: no event runs.
        ::usleep(100'000);
        QTRY_VERIFY_WITH_TIMEOUT(!timer.isActive(), WaitMs);
        QTest::qWait(100);
        QCOMPARE(fx.ui().txtTerminal2->text().split(u'\n', Qt::SkipEmptyParts),
                 QStringList{QStringLiteral("01 02 03 ")});
        QCOMPARE(fx.ui().List1->item(fx.ui().List1->count() - 1)->text(),
                 QStringLiteral("01 02 03"));
    }

    // The options shown and applied as they were leave config.ini as it was.
    void unchangedOptionsWriteNothing() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        const QByteArray before = fx.folder().read(QStringLiteral("config.ini"));
        PacketOptionsControl& control = *fx.form().areas().packetOptions;
        for (const int port : {1, 2}) {
            std::unique_ptr<PacketOptionsSection> section(control.section(port, nullptr));
            control.apply(port, section->options());
        }
        QCOMPARE(fx.folder().read(QStringLiteral("config.ini")), before);
        QVERIFY(!fx.ui().lblBadPackets->isVisible());
    }

    // Stored options are in force from the start, port by port.
    void storedOptionsInForceAtStart() {
        WindowFixture fx(WindowFixture::Ports::Fakes,
                         "[PortOptions2]\r\nPacketEnd=1\r\nPacketEndChars=1\r\nCheckOn=1\r\n"
                         "CheckType=2\r\n");
        PacketOptionsControl& control = *fx.form().areas().packetOptions;
        QCOMPARE(control.options(1), PortPacketOptions{});
        const PortPacketOptions& port2 = control.options(2);
        QCOMPARE(port2.packetEnd, PortPacketOptions::PacketEnd::AfterSilence);
        QVERIFY(port2.characterSilence);
        QVERIFY(port2.checkOn);
        QCOMPARE(port2.check.algorithm, CheckAlgorithm::Crc16Xmodem);
        std::unique_ptr<PacketOptionsSection> section(control.section(2, nullptr));
        QCOMPARE(section->options(), port2);
        fx.ui().Both_term->click();
        QTRY_VERIFY(fx.ui().lblBadPackets->isVisible());
    }
};

QTEST_MAIN(TestPacketFramingWindow)
#include "tst_packet_framing_window.moc"
