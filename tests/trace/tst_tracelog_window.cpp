#include "TraceLogReading.h"

#include "app/MainControls.h"
#include "app/WindowAreas.h"
#include "controls/widgets/Com_bo.h"
#include "serial/SerialPort.h"
#include "serial/widgets/AreaOptionsSection.h"
#include "serial/widgets/PortOptionsDialog.h"
#include "serial/window/PortConnection.h"
#include "serial/window/PortOptions.h"
#include "serial/window/SerialChannels.h"
#include "support/WindowFixture.h"
#include "trace/widgets/TraceLogMark.h"
#include "trace/widgets/TraceLogSection.h"
#include "trace/window/TraceLogControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

using namespace TraceLogReading;

namespace {

constexpr int kWaitMs = 60000;

QByteArray pattern(qsizetype size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + seed * 7 + i / 251) & 0xFF);
    return bytes;
}

PortOptionsDialog& dialogOf(WindowFixture& fx, int port) {
    SerialChannels& channels = *fx.form().areas().serialChannels;
    return (port == 1 ? channels.portOptions1() : channels.portOptions2()).dialog();
}

// Opens the port's dialog, sets its log section as the user does and confirms
// with Enter in the section's folder field.
void setLogInDialog(WindowFixture& fx, int port, int rolloverMb, const QString& folder = {}) {
    PortOptionsDialog& dialog = dialogOf(fx, port);
    dialog.openLoaded();
    QTRY_VERIFY(dialog.isVisible());
    TraceLogSection* section = nullptr;
    for (PortOptionsSection* s : dialog.sections())
        if (s->title() == TraceLogSection::Heading)
            section =
                qobject_cast<TraceLogSection*>(static_cast<AreaOptionsSection*>(s)->content());
    QVERIFY(section);
    QVERIFY(!section->onBox()->isChecked());
    QCOMPARE(section->rolloverBox()->value(), TraceLogOptions::kDefaultRolloverMb);
    section->onBox()->click();
    section->rolloverBox()->setValue(rolloverMb);
    section->folderField()->setText(folder);
    QTest::keyClick(section->folderField(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
}

bool portShownOpen(WindowFixture& fx, int port) {
    SerialChannels& channels = *fx.form().areas().serialChannels;
    return (port == 1 ? channels.connection1() : channels.connection2()).shownOpen();
}

SerialPort& portOf(WindowFixture& fx, int port) {
    return port == 1 ? fx.form().MSComm1() : fx.form().MSComm2();
}

// Counts what the window's port reads, the bytes its log must hold.
struct ReadCount {
    explicit ReadCount(SerialPort& port) {
        QObject::connect(&port, &SerialPort::bytesReceived, &port,
                         [this](const QByteArray& bytes) { total += bytes.size(); });
    }
    qsizetype total = 0;
};

// The device sends `in` while the window's port sends `out`, in turns of
// `step` bytes, as a device answering its host does; the device's end reads
// what the port sent. Returns what the device read.
QByteArray exchange(WindowFixture& fx, int port, const QByteArray& in, const QByteArray& out,
                    qsizetype step) {
    PtyPair& device = fx.pty(port);
    SerialPort& serial = portOf(fx, port);
    QByteArray deviceRead;
    for (qsizetype at = 0; at < std::max(in.size(), out.size()); at += step) {
        if (at < in.size() && !device.writeMaster(in.mid(at, step)))
            return {};
        if (at < out.size()) {
            const QByteArray piece = out.mid(at, step);
            while (serial.outputRoom() < piece.size())
                deviceRead += device.readMaster(20, out.size());
            if (serial.output(piece))
                return {};
        }
        // What has come within a few milliseconds.
        deviceRead += device.readMaster(5, out.size());
    }
    const qsizetype rest = out.size() - deviceRead.size();
    if (rest > 0)
        deviceRead += device.readMaster(kWaitMs, rest);
    return deviceRead;
}

} // namespace

class TestTraceLogWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void logHoldsTheWireInBothDirections();
    void bothPortsInOneFileKeepTheirOrder();
    void removedFolderStopsTheLogNotThePort();
    void logOffLeavesNoFileAndNoMark();
};

// Both ways at once through the real window, rolled over on the way: every
// file whole and under its size, and the lines read back are the wire.
void TestTraceLogWindow::logHoldsTheWireInBothDirections() {
    constexpr qsizetype kSize = 10 * 1024 * 1024;
    constexpr int kRolloverMb = 20;
    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    setLogInDialog(fx, 1, kRolloverMb);
    QVERIFY(fx.folder().read(QStringLiteral("config.ini")).contains("TraceLog=1\r\n"));
    ReadCount read(fx.form().MSComm1());
    fx.connectPort(1, 1);
    QTRY_VERIFY(portShownOpen(fx, 1));
    QVERIFY(fx.form().areas().traceLog->running(1));

    const QByteArray in = pattern(kSize, 1);
    const QByteArray out = pattern(kSize, 2);
    QCOMPARE(exchange(fx, 1, in, out, 64 * 1024), out);
    QTRY_COMPARE_WITH_TIMEOUT(read.total, kSize, kWaitMs);
    QTest::mouseClick(fx.ui().ssxpbut1, Qt::LeftButton);
    QTRY_VERIFY(!portShownOpen(fx, 1));
    QVERIFY(!fx.form().areas().traceLog->running(1));

    const QString logs = fx.folder().file(TraceLogOptions::DefaultFolderName);
    const QStringList files = logFiles(logs, QStringLiteral("COM1_"));
    // About 6.2 bytes of line for each byte: the 20 MB files are several.
    QVERIFY2(files.size() >= 5, qPrintable(files.join(u' ')));
    QVERIFY(QFileInfo(files.first())
                .fileName()
                .contains(QRegularExpression(
                    QStringLiteral("^COM1_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.log$"))));
    for (const QString& file : files) {
        QVERIFY(QFileInfo(file).size() <= kRolloverMb * 1024LL * 1024);
        QVERIFY(readAll(file).endsWith("\r\n"));
    }
    const LoggedBytes logged = bytesOf(readAll(files));
    QCOMPARE(logged.tornLines, 0);
    QVERIFY(logged.received == in);
    QVERIFY(logged.sent == out);
    QVERIFY(fx.errorLogLines().isEmpty());
}

// With both ports in one file the lines of each port keep the order they
// crossed in, between the ports too.
void TestTraceLogWindow::bothPortsInOneFileKeepTheirOrder() {
    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    fx.form().areas().traceLog->setBothPortsInOneFile(true);
    setLogInDialog(fx, 1, 1);
    setLogInDialog(fx, 2, 1);
    ReadCount read1(fx.form().MSComm1());
    ReadCount read2(fx.form().MSComm2());
    // The file is named by the ports the lists show when the first opens.
    fx.ui().Com_bo2->setText(QStringLiteral("COM2"));
    fx.connectPort(1, 1);
    fx.connectPort(2, 2);
    QTRY_VERIFY(portShownOpen(fx, 1) && portShownOpen(fx, 2));
    // A request on port 2's wire, its answer on port 1's, taking turns; each
    // is read before the next is written.
    QByteArray wire1;
    QByteArray wire2;
    for (int i = 0; i < 20; ++i) {
        const QByteArray request = "REQ" + QByteArray::number(i);
        QVERIFY(fx.pty(2).writeMaster(request));
        wire2 += request;
        QTRY_COMPARE(read2.total, wire2.size());
        const QByteArray answer = "ANS" + QByteArray::number(i);
        QVERIFY(fx.pty(1).writeMaster(answer));
        wire1 += answer;
        QTRY_COMPARE(read1.total, wire1.size());
    }
    QTest::mouseClick(fx.ui().ssxpbut1, Qt::LeftButton);
    QTest::mouseClick(fx.ui().ButSam2, Qt::LeftButton);
    QTRY_VERIFY(!portShownOpen(fx, 1) && !portShownOpen(fx, 2));

    const QStringList files = logFiles(fx.folder().file(TraceLogOptions::DefaultFolderName),
                                       QStringLiteral("COM1_COM2_"));
    QVERIFY2(
        files.size() == 1,
        qPrintable(
            QDir(fx.folder().file(TraceLogOptions::DefaultFolderName)).entryList().join(u' ')));
    const QByteArray log = readAll(files);
    QCOMPARE(bytesOf(log, "COM1").received, wire1);
    QCOMPARE(bytesOf(log, "COM2").received, wire2);
    // Each run is a line of its own, in the order it came.
    QByteArray order;
    for (const QByteArray& line : log.split('\n'))
        if (!line.isEmpty())
            order += line.split(' ').at(2).right(1);
    QCOMPARE(order, QByteArray("21").repeated(20));
}

// The folder goes while the log runs: one record, the mark with its reason,
// and the port goes on reading.
void TestTraceLogWindow::removedFolderStopsTheLogNotThePort() {
    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    const QString folder = fx.folder().file(QStringLiteral("chosen"));
    setLogInDialog(fx, 2, 1, folder);
    ReadCount read(fx.form().MSComm2());
    fx.connectPort(2, 2);
    QTRY_VERIFY(portShownOpen(fx, 2));
    QVERIFY(fx.pty(2).writeMaster("before"));
    QTRY_VERIFY(!logFiles(folder, QStringLiteral("COM2_")).isEmpty() &&
                bytesOf(readAll(logFiles(folder, QStringLiteral("COM2_")))).received == "before");
    auto* mark = fx.ui().Picture20->findChild<TraceLogMark*>();
    QVERIFY(mark && mark->isHidden());

    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(fx.pty(2).writeMaster("after"));
    QTRY_VERIFY(!mark->isHidden());
    QVERIFY(mark->toolTip().startsWith(QStringLiteral("Журнал остановлен: ")));
    QVERIFY(!fx.form().areas().traceLog->running(2));
    const QStringList records = fx.errorLogLines();
    QCOMPARE(records.size(), 1);
    QVERIFY(records.first().contains(QStringLiteral("\"Trace_Log2\"")));

    // The port reads on; more bytes write no second record.
    QVERIFY(fx.pty(2).writeMaster("more"));
    QTRY_COMPARE(read.total, qsizetype(15));
    QVERIFY(portShownOpen(fx, 2));
    QCOMPARE(fx.errorLogLines().size(), 1);
    QVERIFY(!QDir(folder).exists());
    // The next open starts a new log and clears the mark.
    QTest::mouseClick(fx.ui().ButSam2, Qt::LeftButton);
    QTRY_VERIFY(!portShownOpen(fx, 2));
    fx.connectPort(2, 2);
    QTRY_VERIFY(portShownOpen(fx, 2));
    QVERIFY(mark->isHidden());
    QVERIFY(fx.form().areas().traceLog->running(2));
}

// Off, as it starts: traffic makes no folder, no file and no mark.
void TestTraceLogWindow::logOffLeavesNoFileAndNoMark() {
    WindowFixture fx;
    QVERIFY(QTest::qWaitForWindowActive(&fx.form()));
    ReadCount read(fx.form().MSComm1());
    fx.connectPort(1, 1);
    QTRY_VERIFY(portShownOpen(fx, 1));
    QVERIFY(fx.pty(1).writeMaster("bytes"));
    QTRY_COMPARE(read.total, qsizetype(5));
    QVERIFY(!fx.form().areas().traceLog->running(1));
    QTest::mouseClick(fx.ui().ssxpbut1, Qt::LeftButton);
    QTRY_VERIFY(!portShownOpen(fx, 1));
    QVERIFY(!fx.folder().exists(TraceLogOptions::DefaultFolderName));
    for (QFrame* heading : {fx.ui().Picture3, fx.ui().Picture20})
        QVERIFY(heading->findChild<TraceLogMark*>()->isHidden());
}

QTEST_MAIN(TestTraceLogWindow)
#include "tst_tracelog_window.moc"
