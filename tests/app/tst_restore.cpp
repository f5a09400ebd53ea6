/*
 * Checks what the main window writes to config.ini when it closes and what it restores from that
 * file at the next start. WindowFixture builds a window, optionally over given config.ini bytes
 * and pseudo-terminal ports. Its ui() exposes the controls, and form().close() saves. Tests change
 * controls, close, and read the file back with ReadSetting or as raw bytes. They then start a
 * second fixture over those bytes and check the controls. Other tests cover the macros bar toggle,
 * the board lists filled at the deferred start, and stored values that are malformed or out of
 * range.
 */
#include "analysis/widgets/VirtualBoardRows.h"
#include "analysis/window/Port2ToolsControl.h"
#include "app/MacrosToggle.h"
#include "app/WindowAreas.h"
#include "codecs/CodePage.h"
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "settings/ProfileFile.h"
#include "support/WindowFixture.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"
#include "terminal/window/DisplayModeChoice.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

class TestRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartWritesTheDefaultState_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Adds one row named section/key. The value is read as UTF-8 and the section and key as
        // Latin-1.
        const auto row = [](const char* s, const char* k, const char* v) {
            QTest::addRow("%s/%s", s, k)
                << QString::fromLatin1(s) << QString::fromLatin1(k) << QString::fromUtf8(v);
        };
        row("Baud", "Num", "0");
        row("Baud", "Rate", "2400");
        row("Baud2", "Num", "0");
        row("Baud2", "Rate", "2400");
        row("Bits", "Num", "3");
        row("Bits", "Bit", "8");
        row("Bits2", "Num", "3");
        row("Bits2", "Bit", "8");
        row("StopBits", "Num", "0");
        row("StopBits", "st_Bit", "1");
        row("StopBits2", "Num", "0");
        row("StopBits2", "st_Bit", "1");
        row("Parametrs", "Num", "0");
        row("Parametrs", "Param", "0");
        row("Parametrs2", "Num", "0");
        row("Parametrs2", "Param", "0");
        row("Time", "Tim1", "8");
        row("Time", "Tim2", "8");
        row("Time", "Tim3", "9");
        row("Time", "Tim4", "9");
        row("Bytes", "Numes", "1");
        row("Bytes", "Numes18", "1");
        row("Bytes", "Numes5", "1");
        row("ListView", "Num", "0");
        row("NewByte", "Num", "0");
        row("FONT", "FontSize", "8");
        row("FONT2", "FontSize", "8");
        row("COM", "Port", "COM1");
        row("COM2", "Port", "COM1");
        row("Makros0", "Name", "TEXT");
        row("Makros4", "Name", "TEXT");
        // An empty expected value means the key is written with nothing after the equals sign,
        // which is not the same as <missing>.
        row("Makros2", "Byte", "");
        row("Text", "Input", "");
        row("FORM", "Width", "13395");
        row("FORM", "Height", "8100");
        // Values equal to the window's initial state run no handler and are not written.
        row("CHR13", "Val1", "<missing>");
        row("Scrool", "Num", "<missing>");
        row("pict", "pct_mn_1", "<missing>");
    }
    void firstStartWritesTheDefaultState() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        WindowFixture fx;
        MainControls& c = fx.ui();
        // These checks pin the starting state the rows expect, such as both lines at 2400,N,8,1,
        // before close writes the file.
        QVERIFY(c.pict_7->isVisible());
        QCOMPARE(fx.form().state().line1.settingsString(), QStringLiteral("2400,N,8,1"));
        QCOMPARE(fx.form().state().line2.settingsString(), QStringLiteral("2400,N,8,1"));
        QCOMPARE(c.Com_bo1->Text(), QStringLiteral("110"));
        QCOMPARE(c.Com_bo5->Text(), QStringLiteral("2"));
        QVERIFY(c.txtTerminal2->isVisibleTo(c.Picture11));
        fx.form().close();
        const QString ini = fx.configPath();
        // ReadSetting returns <missing> only when the key is absent, which the last three rows
        // require.
        QCOMPARE(ReadSetting(ini, section, key, QStringLiteral("<missing>")), value);
        const QByteArray bytes = fx.folder().read(QStringLiteral("config.ini"));
        // The raw file must break every line with CRLF and hold no empty line: each \n must belong
        // to a \r\n.
        QVERIFY(!bytes.contains("\n\n"));
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    }

    void storedChoicesComeBack() {
        QByteArray ini;
        {
            WindowFixture fx;
            MainControls& c = fx.ui();
            c.comps_ports[4]->click();
            c.comps_ports2[6]->click();
            c.Bits[3]->click();
            c.stop_bit2[2]->click();
            c.params[1]->click();
            c.params2[1]->click();
            c.Option1[1]->click();
            c.Check6->click();
            c.Check1->click();
            c.Opt2[2]->click();
            QVERIFY(c.Com_bo1->setListIndex(2));
            QVERIFY(c.Combo4->setListIndex(17));
            QVERIFY(c.Com_bo3->setListIndex(0));
            QVERIFY(c.Com_bo7->setListIndex(39));
            QVERIFY(c.Combo3->setText(QStringLiteral("14")));
            QVERIFY(c.Combo6->setText(QStringLiteral("16")));
            c.Text2->setText(QStringLiteral("01 02"));
            // Cyrillic text checks the encoding. After close the file must hold the CodePage bytes
            // of this string, and the second window must decode them back.
            c.Text4->setText(QString::fromUtf8("привет"));
            c.txtReplyTrigger->setText(QStringLiteral("01 03"));
            c.l_macros[3]->setText(QStringLiteral("AA BB"));
            c.U_macros[3]->setText(QStringLiteral("poll"));
            QVERIFY(c.Com_bo2->setText(QStringLiteral("COM2")));
            fx.form().close();
            ini = fx.folder().read(QStringLiteral("config.ini"));
            QVERIFY(ini.contains(CodePage::toBytes(QString::fromUtf8("привет"))));

            // A second window in a folder holding that file.
            WindowFixture again(WindowFixture::Ports::Ptys, ini);
            MainControls& d = again.ui();
            QVERIFY(d.comps_ports[4]->isChecked());
            QVERIFY(d.comps_ports2[6]->isChecked());
            QVERIFY(d.stop_bit2[2]->isChecked());
            QVERIFY(d.params[1]->isChecked());
            QVERIFY(d.params2[1]->isChecked());
            QVERIFY(d.Option1[1]->isChecked());
            QVERIFY(d.Check6->isChecked());
            QVERIFY(d.Check1->isChecked());
            QVERIFY(d.Opt2[2]->isChecked());
            QCOMPARE(d.Com_bo1->ListIndex(), 2);
            QCOMPARE(d.Combo4->ListIndex(), 17);
            QCOMPARE(d.Com_bo3->ListIndex(), 0);
            QCOMPARE(d.Com_bo7->ListIndex(), 39);
            QCOMPARE(d.Combo3->Text(), QStringLiteral("14"));
            QCOMPARE(d.Combo6->Text(), QStringLiteral("16"));
            // The size typed into Combo3 applies to txtTerminal, and the one in Combo6 applies to
            // both txtTerminal2 and List1.
            QCOMPARE(d.txtTerminal->font().pointSize(), 14);
            QCOMPARE(d.txtTerminal2->font().pointSize(), 16);
            QCOMPARE(d.List1->font().pointSize(), 16);
            QCOMPARE(d.Text2->Text(), QStringLiteral("01 02"));
            QCOMPARE(d.Text4->Text(), QString::fromUtf8("привет"));
            QCOMPARE(d.txtReplyTrigger->Text(), QStringLiteral("01 03"));
            QCOMPARE(d.l_macros[3]->Text(), QStringLiteral("AA BB"));
            QCOMPARE(d.U_macros[3]->Text(), QStringLiteral("poll"));
            QCOMPARE(d.Com_bo2->Text(), QStringLiteral("COM2"));
            // The radio and list choices made above come back as these line settings, where the
            // defaults gave 2400,N,8,1 on both lines.
            QCOMPARE(again.form().state().line1.settingsString(), QStringLiteral("19200,N,8,1"));
            QCOMPARE(again.form().state().line2.settingsString(), QStringLiteral("57600,N,8,2"));
            QVERIFY(again.form().areas().displayMode->views().AsciiView1);
            // Not stored: off after every start.
            QVERIFY(!d.Both_term->isChecked());
            QVERIFY(!d.Check12->isChecked());
            QVERIFY(!d.Check16->isChecked());
            QVERIFY(!d.Check3->isChecked());
            QVERIFY(!d.Check7->isChecked());
            QVERIFY(!d.Check5->isChecked());
            QVERIFY(!d.Check4->isChecked());
        }
    }

    // A click on the bar hides or shows the macros panel and stores where the
    // bar went; a stored 4785 is undone by one click.
    void macrosBarClicks() {
        QByteArray ini;
        {
            WindowFixture fx;
            MainControls& c = fx.ui();
            // Reads the stored bar position from the file after each click, before any close, so
            // each click must save at once. The result none means the key is absent.
            const auto stored = [&] {
                return ReadSetting(fx.configPath(), "pict", "pct_mn_1", "none");
            };
            QVERIFY(c.pict_7->isVisible());
            QTest::mouseClick(c.pct_mn_1, Qt::LeftButton);
            QVERIFY(c.pict_7->isHidden());
            QCOMPARE(stored(), QStringLiteral("4785"));
            QCOMPARE(MacrosToggle::barTop(c), 4785);
            QTest::mouseClick(c.pct_mn_1, Qt::LeftButton);
            QVERIFY(c.pict_7->isVisible());
            QCOMPARE(stored(), QStringLiteral("7740"));
            QCOMPARE(MacrosToggle::barTop(c), 7740);
            // A third click hides the panel again, so the file closed here holds the hidden state
            // for the second window.
            QTest::mouseClick(c.pct_mn_1, Qt::LeftButton);
            fx.form().close();
            ini = fx.folder().read(QStringLiteral("config.ini"));
        }
        WindowFixture again(WindowFixture::Ports::Ptys, ini);
        MainControls& d = again.ui();
        QVERIFY(d.pict_7->isHidden());
        // One click in the restarted window shows the panel and stores the visible position again.
        QTest::mouseClick(d.pct_mn_1, Qt::LeftButton);
        QVERIFY(d.pict_7->isVisible());
        QCOMPARE(ReadSetting(again.configPath(), "pict", "pct_mn_1", "none"),
                 QStringLiteral("7740"));
    }

    // The boards' byte lists are the window's drop-down lists, empty until the
    // deferred start fills them and selects the stored positions.
    void boardListsAreFilledAtTheDeferredStart() {
        TempProgramFolder folder;
        // Only two byte-list positions are stored here; every other list has no stored key.
        folder.write(QStringLiteral("config.ini"), "[Bytes]\r\nNumes8=4\r\nNumes17=39\r\n");
        // MainForm is built directly over fake serial ports so the spy can watch started from
        // before show.
        MainForm form(folder.path(), [](int) { return std::make_unique<FakeSerialPort>(); });
        VirtualBoardRows& rows = form.areas().port2Tools->boardRows();
        QSignalSpy started(&form, &MainForm::started);
        form.show();
        // Right after show the lists are still empty, because only the deferred start fills them.
        for (Com_bo* list : rows.com_but)
            QCOMPARE(list->ListCount(), 0);
        QVERIFY(started.wait(10000));
        for (Com_bo* list : rows.com_but) {
            // Each list gets forty entries, where entry i reads i+1.
            QCOMPARE(list->ListCount(), 40);
            QCOMPARE(list->List(39), QStringLiteral("40"));
        }
        // The stored positions 4 and 39 show as 5 and 40. The second list has no stored key here
        // and shows 2, which is entry 1.
        QCOMPARE(rows.com_but[0]->Text(), QStringLiteral("5"));
        QCOMPARE(rows.com_but[9]->Text(), QStringLiteral("40"));
        QCOMPARE(rows.com_but[1]->Text(), QStringLiteral("2"));
        form.close();
    }

    void badStoredValuesFallBack() {
        // Each key holds a value that is not a number, is out of range or is raw bytes. A megabyte
        // of z with no line break then comes before the last section.
        QByteArray ini("[Baud]\r\nNum=99\r\nRate=fast\r\n[Bits]\r\nNum=-1\r\nBit=9\r\n"
                       "[Time]\r\nTim1=abc\r\nTim3=1000000\r\n[FONT]\r\nFontSize=13\r\n"
                       "[ListView]\r\nNum=7\r\n[COM]\r\nPort=COM19\r\n[pict]\r\npct_mn_1=x\r\n"
                       "[Parametrs]\r\nNum=\x01\x02\xff\r\n");
        ini.append(QByteArray(1 << 20, 'z'));
        ini.append("\r\n[CHR13]\r\nVal1=2\r\n");
        WindowFixture fx(WindowFixture::Ports::Ptys, ini);
        MainControls& c = fx.ui();
        // Bad values fall back. Baud Num 99 with Rate fast gives the first button and 2400, and
        // Bits -1 with Bit 9 gives button 3 and 8 data bits.
        QVERIFY(c.comps_ports[0]->isChecked());
        QCOMPARE(fx.form().state().line1.Speed, QStringLiteral("2400"));
        QVERIFY(c.Bits[3]->isChecked());
        QCOMPARE(fx.form().state().line1.DataBits, QStringLiteral("8"));
        // Tim1=abc and Tim3=1000000 give list positions 8 and 9, the same values first start
        // writes, and FontSize=13 leaves the font list at 8.
        QCOMPARE(c.Com_bo1->ListIndex(), 8);
        QCOMPARE(c.Com_bo3->ListIndex(), 9);
        QCOMPARE(c.Combo3->Text(), QStringLiteral("8"));
        QVERIFY(c.Option1[0]->isChecked());
        QCOMPARE(c.Combo1->ListIndex(), -1);
        QVERIFY(c.pict_7->isVisible());
        QVERIFY(c.params[0]->isChecked());
        QVERIFY(!c.Check1->isChecked());
    }
};

QTEST_MAIN(TestRestore)
#include "tst_restore.moc"
