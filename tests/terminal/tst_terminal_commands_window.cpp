/*
 * Tests the clear, save and copy commands of each port's terminal in the main window, running
 * every test once for port 1 and once for port 2. commands() maps a port number to its terminal
 * and three buttons, showing port 2's area first when needed. WindowFixture with fake ports
 * supplies the form, its widgets and a scratch folder where saved captures are looked up. Saving
 * writes the terminal text with CR LF line ends, and a failed save shows a message box. Copy puts
 * the terminal text on the clipboard, and clear empties the terminal and, for port 2, the packet
 * list.
 */
#include "WindowSteps.h"

#include "terminal/CaptureFile.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>

using namespace WindowSteps;

namespace {

// The widgets one port's commands act on: the terminal, then the clear, save and copy buttons.
struct PortCommands {
    TerminalView* terminal;
    ButSam* clear;
    ButSam* save;
    ButSam* copy;
};

// Port 1 uses txtTerminal with Command2, Command4 and Command3; any other value is taken as port
// 2, whose area is shown before txtTerminal2 and ButSam3 to ButSam5 are returned.
PortCommands commands(WindowFixture& fx, int port) {
    auto& c = fx.ui();
    if (port == 1)
        return {c.txtTerminal, c.Command2, c.Command4, c.Command3};
    showPort2(fx);
    return {c.txtTerminal2, c.ButSam3, c.ButSam4, c.ButSam5};
}

// Lists only plain files matching log_terminal_*.txt, so the folders made by failedSaveIsShown
// under such names are not counted.
QStringList captureFiles(WindowFixture& fx) {
    return QDir(fx.folder().path()).entryList({QStringLiteral("log_terminal_*.txt")}, QDir::Files);
}

void addPortColumn() {
    QTest::addColumn<int>("port");
    QTest::newRow("port 1") << 1;
    QTest::newRow("port 2") << 2;
}

} // namespace

class TestTerminalCommandsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveWritesCapture_data() { addPortColumn(); }
    void saveWritesCapture() {
        QFETCH(int, port);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        const PortCommands cmd = commands(fx, port);
        click(cmd.save);
        // Saving an empty terminal writes no file at all.
        QVERIFY(captureFiles(fx).isEmpty());

        cmd.terminal->PostTerminal(QStringLiteral("AB"));
        click(cmd.save);
        const QStringList files = captureFiles(fx);
        QCOMPARE(files.size(), 1);
        // The two characters "AB" followed by CR LF (0x0D 0x0A).
        QCOMPARE(fx.folder().read(files.first()), QByteArray("\x41\x42\x0D\x0A"));
    }

    void failedSaveIsShown_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("folderMissing");
        QTest::newRow("port 1, no folder") << 1 << true;
        QTest::newRow("port 2, name taken by a folder") << 2 << false;
    }
    void failedSaveIsShown() {
        QFETCH(int, port);
        QFETCH(bool, folderMissing);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        const PortCommands cmd = commands(fx, port);
        cmd.terminal->PostTerminal(QStringLiteral("AB"));
        // A reference into the form's context, so the assignments below change the folder the save
        // will use.
        QString& folder = fx.form().context().programFolder;
        if (folderMissing) {
            folder = QDir(folder).filePath(QStringLiteral("gone"));
        } else {
            // Every name the save could take in the next minutes is a folder.
            const QDateTime now = QDateTime::currentDateTime();
            // Covers the current minute and the next two, so a minute boundary passing during the
            // test still hits a taken name.
            for (int m = 0; m < 3; ++m)
                QVERIFY(QDir(folder).mkpath(captureFileName(now.addSecs(60 * m))));
        }

        QString shown;
        // The save's box is modal, so click() only returns once the box closes; this zero timer
        // runs inside the box's event loop, copies its text and accepts it. If no modal box is up,
        // shown stays empty and the checks below fail.
        QTimer::singleShot(0, this, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = box->text();
            box->accept();
        });
        click(cmd.save);
        // The message must name both the folder and the capture file; the failed save must also
        // leave the terminal text in place.
        QVERIFY2(shown.contains(folder), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("log_terminal_")));
        QVERIFY(cmd.terminal->text() == QStringLiteral("AB"));
    }

    void clipboardCopy_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        QTest::newRow("port 1") << 1 << "AB\nCD";
        QTest::newRow("port 2") << 2 << "01 FF ";
        QTest::newRow("port 1 empty") << 1 << "";
    }
    void clipboardCopy() {
        QFETCH(int, port);
        QFETCH(QString, text);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        const PortCommands cmd = commands(fx, port);
        // A known prior value, so the check proves the copy replaced it, even when the copied text
        // is empty.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        cmd.terminal->PostTerminal(text);
        // Port 2 is switched to its list view (Option1[1]) before copying, and the copy must still
        // yield the terminal's text.
        if (port == 2)
            click(fx.ui().Option1[1]);
        click(cmd.copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void clearEmptiesTheTerminal_data() { addPortColumn(); }
    void clearEmptiesTheTerminal() {
        QFETCH(int, port);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        const PortCommands cmd = commands(fx, port);
        auto* list = fx.ui().List1;
        cmd.terminal->PostTerminal(QStringLiteral("41 42 "));
        list->addPacketItem(QByteArray("AB"));
        click(cmd.clear);
        QCOMPARE(cmd.terminal->text(), QString());
        // Port 1's clear leaves the packet list alone; port 2's clear empties it too.
        QCOMPARE(list->count(), port == 2 ? 0 : 1);
    }
};

QTEST_MAIN(TestTerminalCommandsWindow)
#include "tst_terminal_commands_window.moc"
