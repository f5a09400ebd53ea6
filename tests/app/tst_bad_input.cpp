/*
 * Builds a WindowFixture on fake ports in each test, feeds it input through clicks, key clicks,
 * the clipboard or setText, times the action with timed and prints the result with note, and then
 * checks the field texts, the bytes written to the fake port and the error-log records counted by
 * records. Port 2's controls are used only after showPort2, and anything sent or pasted through a
 * line needs openPort first. The expected cut lengths come from kFieldHolds and kWholeBytes:
 * fields that send keep whole "AB " groups, while fields that are only compared keep everything a
 * field holds.
 */
#include "app/WindowAreas.h"
#include "codecs/CodePage.h"
#include "settings/ProfileFile.h"
#include "support/WindowFixture.h"
#include "terminal/widgets/PacketListView.h"
#include "transmit/window/GeneratorControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

// Input the window was not made for: texts longer than a field holds, characters
// outside Windows-1251, a broken config.ini, a huge packet. Each case checks
// what the window does with it; the times are printed, and only a hang fails.
namespace {

// Longer than this means the window hangs rather than works slowly.
constexpr qint64 kHangMs = 5000;
// The most characters a field keeps; a text that is only compared is cut to exactly this length.
constexpr int kFieldHolds = 32767;
// 10922 bytes as "AB ": a field whose text is sent ends after a whole byte.
constexpr int kWholeBytes = 32766;
// Characters that Windows-1251 cannot encode; the Chinese text is two UTF-16 units and the emoji
// is a surrogate pair.
const QString chinese = QString::fromUtf8("中文");
const QString emoji = QString::fromUtf8("😀");

void click(QWidget* w) {
    // The click lands 6 pixels in from the left at mid height, inside a button or a box.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

void choose(QRadioButton* option, QRadioButton* other) {
    // Clicking the other option first makes sure that clicking option really switches to it, even
    // when it is already checked.
    if (option->isChecked())
        click(other);
    click(option);
    QVERIFY(option->isChecked());
}

void fillIfEmpty(Com_bo* list, int from, int to, int step = 1) {
    // The list is filled only when it is empty, so values that are already there are kept.
    if (list->ListCount() == 0)
        for (int v = from; v <= to; v += step)
            list->AddItem(QString::number(v));
}

void openPort(WindowFixture& fx, int port) {
    MainControls& c = fx.ui();
    // Both port lists get COM1 to COM3, so connectPort finds the names it needs on either port.
    for (Com_bo* list : {c.Combo1, c.Com_bo2})
        if (list->ListCount() == 0)
            for (int n = 1; n <= 3; ++n)
                list->AddItem(QStringLiteral("COM%1").arg(n));
    fx.connectPort(port, port);
    QTRY_VERIFY((port == 1 ? fx.form().MSComm1() : fx.form().MSComm2()).portOpen());
}

void showPort2(WindowFixture& fx) {
    // Clicked only when unticked, because a second click would hide port 2 again.
    if (!fx.ui().Both_term->isChecked())
        click(fx.ui().Both_term);
    QTRY_VERIFY(fx.ui().Picture8->isVisible());
}

qint64 timed(const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.elapsed();
}

void note(const char* what, qint64 ms) {
    qInfo("%s: %lld ms", what, ms);
}

// "AB AB AB ..." of the given length.
QString hexText(qsizetype length) {
    QString text;
    // The loop can overshoot the length by up to two characters before truncate, so length + 3
    // leaves enough room: hexText(7) builds "AB AB AB " and cuts it to "AB AB A".
    text.reserve(length + 3);
    while (text.size() < length)
        text += QStringLiteral("AB ");
    text.truncate(length);
    return text;
}

int records(const WindowFixture& fx, const QString& label) {
    int n = 0;
    for (const QString& line : fx.errorLogLines())
        n += line.contains(u'"' + label + u'"') ? 1 : 0;
    return n;
}

EntryBase* fieldNamed(MainControls& c, const QString& name) {
    if (name == QLatin1String("Text2"))
        return c.Text2;
    if (name == QLatin1String("Text4"))
        return c.Text4;
    if (name == QLatin1String("txtReplyBytes"))
        return c.txtReplyBytes;
    if (name == QLatin1String("txtReplyTrigger"))
        return c.txtReplyTrigger;
    if (name == QLatin1String("txtSoundBytes"))
        return c.txtSoundBytes;
    if (name == QLatin1String("l_macros"))
        return c.l_macros[0];
    // An unknown name gives nullptr; every name used by the tests appears in the branches above.
    return nullptr;
}

ButSam* pasteButton(MainControls& c, const QString& name) {
    // Text2 pastes with ButSam7; any other name, which here means Text4, pastes with ButSam8.
    return name == QLatin1String("Text2") ? c.ButSam7 : c.ButSam8;
}

// Random bytes with NULs, lone CRs and broken section lines among them.
QByteArray garbageIni() {
    // A fixed seed, so the same garbage file is built on every run.
    QRandomGenerator random(20261213);
    QByteArray bytes;
    for (int i = 0; i < 64 * 1024; ++i)
        bytes.append(char(random.bounded(256)));
    // The length is given explicitly so the leading NULs are kept in the inserted bytes.
    bytes.insert(100, QByteArray("\0\0[Text\r[]\r=\r\n[", 16));
    bytes.insert(5000, "\r[Text]]\rInput=\0XY\r\n[=]\r\n[Baud\nNum=7\r\n");
    bytes.append("\r\n[\r\n]\r\n=\r\n\r\r\r");
    return bytes;
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overlongTextIsCutToWhatTheFieldHolds_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        // A pasted line that is sent keeps 32766 characters, which is 10922 whole "AB " groups,
        // not the 32767 a field can hold.
        QTest::newRow("port-1 line, pasted, 40000") << "Text2" << true << 40000 << kWholeBytes;
        QTest::newRow("port-2 line, pasted, 40000") << "Text4" << true << 40000 << kWholeBytes;
        QTest::newRow("port-1 line, pasted, 1 MB") << "Text2" << true << (1 << 20) << kWholeBytes;
        QTest::newRow("port-2 line, pasted, 1 MB") << "Text4" << true << (1 << 20) << kWholeBytes;
        QTest::newRow("port-1 line, by code, 40000") << "Text2" << false << 40000 << kWholeBytes;
        QTest::newRow("reply bytes, by code, 40000")
            << "txtReplyBytes" << false << 40000 << kWholeBytes;
        // A 1 MB macro given by code is cut the same way as a sent line.
        QTest::newRow("macro, by code, 1 MB") << "l_macros" << false << (1 << 20) << kWholeBytes;
        // Texts that are only compared, never sent, keep what a field holds.
        QTest::newRow("reply trigger, by code, 1 MB")
            << "txtReplyTrigger" << false << (1 << 20) << kFieldHolds;
        QTest::newRow("byte pattern, by code, 1 MB")
            << "txtSoundBytes" << false << (1 << 20) << kFieldHolds;
    }
    void overlongTextIsCutToWhatTheFieldHolds() {
        QFETCH(QString, field);
        QFETCH(bool, paste);
        QFETCH(int, length);
        QFETCH(int, kept);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        MainControls& c = fx.ui();
        EntryBase* entry = fieldNamed(c, field);
        const QString text = hexText(length);
        if (paste)
            openPort(fx, field == QLatin1String("Text2") ? 1 : 2);
        const qint64 ms = timed([&] {
            if (paste) {
                QApplication::clipboard()->setText(text);
                click(pasteButton(c, field));
            } else {
                entry->setText(text);
            }
        });
        note(QTest::currentDataTag(), ms);
        QVERIFY(ms < kHangMs);
        // The field keeps the first kept characters of the text, so what is cut is always the
        // tail.
        QCOMPARE(entry->Text(), text.left(kept));
    }

    void keyboardPasteIsCutToWhatTheFieldHolds_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("kept");
        QTest::newRow("reply bytes") << "txtReplyBytes" << kWholeBytes;
        QTest::newRow("reply trigger") << "txtReplyTrigger" << kFieldHolds;
        QTest::newRow("byte pattern") << "txtSoundBytes" << kFieldHolds;
        QTest::newRow("port-1 line") << "Text2" << kWholeBytes;
        QTest::newRow("macro") << "l_macros" << kWholeBytes;
    }
    void keyboardPasteIsCutToWhatTheFieldHolds() {
        QFETCH(QString, field);
        QFETCH(int, kept);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        EntryBase* entry = fieldNamed(fx.ui(), field);
        // 1 MB on the clipboard, then Ctrl+V in the field's own line edit, which bypasses the
        // paste buttons.
        const QString text = hexText(1 << 20);
        QApplication::clipboard()->setText(text);
        const qint64 ms =
            timed([&] { QTest::keyClick(entry->lineEdit(), Qt::Key_V, Qt::ControlModifier); });
        note(QTest::currentDataTag(), ms);
        QVERIFY(ms < kHangMs);
        QCOMPARE(entry->Text(), text.left(kept));
    }

    void overlongHexLineSendsWhatTheLineHolds_data() {
        QTest::addColumn<int>("port");
        QTest::newRow("port 1") << 1;
        QTest::newRow("port 2") << 2;
    }
    void overlongHexLineSendsWhatTheLineHolds() {
        QFETCH(int, port);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        MainControls& c = fx.ui();
        if (port == 1)
            choose(c.params[0], c.params[1]);
        else
            choose(c.params2[0], c.params2[1]);
        openPort(fx, port);
        QApplication::clipboard()->setText(hexText(1 << 20));
        click(port == 1 ? c.ButSam7 : c.ButSam8);
        const qint64 ms = timed([&] { click(port == 1 ? c.Command1 : c.ButSam6); });
        note(QTest::currentDataTag(), ms);
        QVERIFY(ms < kHangMs);

        // The line ends after the last whole byte it can hold.
        const QByteArray expected(kWholeBytes / 3, char(0xAB));
        QCOMPARE(fx.fake(port).allWritten(), expected);
        // As many writes as bytes, so the line is sent one byte per write.
        QCOMPARE(fx.fake(port).writes.size(), expected.size());
        // A cut line is not an error: the log gets no line.
        QCOMPARE(fx.errorLogLines(), QStringList());
    }

    void overlongGeneratorLineIsSplitAndRebuilt() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        MainControls& c = fx.ui();
        choose(c.params[0], c.params[1]);
        openPort(fx, 1);
        fillIfEmpty(c.Com_bo5, 1, 40);
        // With Com_bo5 at "2" and the generator on, the tick changes the second byte, as the sent
        // bytes below show.
        QVERIFY(c.Com_bo5->setText(QStringLiteral("2")));
        click(c.Check8);
        QVERIFY(c.Check8->isChecked());
        GeneratorControl& generator = *fx.form().areas().generator;

        const qint64 splitMs = timed([&] { c.Text2->setText(hexText(1 << 20)); });
        note("generator split of the cut line", splitMs);
        QVERIFY(splitMs < kHangMs);
        // The cut line splits into 10922 generator bytes, one per whole "AB" group.
        QCOMPARE(generator.generator().GenByteCount(), kWholeBytes / 3);
        QCOMPARE(c.txtGenByte1->Text(), QStringLiteral("AB"));

        const qint64 tickMs = timed([&] { generator.Timer4_Timer(); });
        note("generator tick on the cut line", tickMs);
        QVERIFY(tickMs < kHangMs);
        QCOMPARE(c.txtGenByte1->Text(), QStringLiteral("AC"));
        // The rebuilt line is 10922 two-digit bytes joined by 10921 spaces, which is 32765
        // characters: kWholeBytes minus the trailing space.
        QCOMPARE(c.Text2->Text().size(), kWholeBytes - 1);
        QVERIFY(c.Text2->Text().startsWith(QStringLiteral("AB AC AB ")));
        const QByteArray sent = fx.fake(1).allWritten();
        QCOMPARE(sent.size(), kWholeBytes / 3);
        // Only the second byte changed, so the bytes sent by the tick read AB AC AB at the start.
        QCOMPARE(sent.left(3), QByteArray("\xAB\xAC\xAB"));
    }

    void textOutsideTheCodePageIsNotSent_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("logged");
        QTest::newRow("port 1 ASCII, Chinese")
            << 1 << false << QString(u"AB" + chinese) << QByteArray() << 1;
        QTest::newRow("port 1 ASCII, emoji") << 1 << false << emoji << QByteArray() << 1;
        QTest::newRow("port 2 ASCII, emoji")
            << 2 << false << QString(u"x" + emoji) << QByteArray() << 1;
        // In HEX each token is a pair of characters; an emoji is two UTF-16 units.
        QTest::newRow("port 1 HEX, Chinese")
            << 1 << true << QString(u"0A " + chinese + u" FF") << QByteArray("\x0A\xFF") << 1;
        QTest::newRow("port 2 HEX, emoji")
            << 2 << true << QString(u"0A " + emoji + u" FF") << QByteArray("\x0A\xFF") << 1;
    }
    void textOutsideTheCodePageIsNotSent() {
        QFETCH(int, port);
        QFETCH(bool, hex);
        QFETCH(QString, line);
        QFETCH(QByteArray, sent);
        QFETCH(int, logged);
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        MainControls& c = fx.ui();
        if (port == 1)
            choose(c.params[hex ? 0 : 1], c.params[hex ? 1 : 0]);
        else
            choose(c.params2[hex ? 0 : 1], c.params2[hex ? 1 : 0]);
        openPort(fx, port);
        (port == 1 ? c.Text2 : c.Text4)->setText(line);
        click(port == 1 ? c.Command1 : c.ButSam6);
        QCOMPARE(fx.fake(port).allWritten(), sent);
        QCOMPARE(records(fx, port == 1 ? QStringLiteral("Get_COM") : QStringLiteral("Get_COM2")),
                 logged);
    }

    void macroOutsideTheCodePageIsNotSent() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        MainControls& c = fx.ui();
        choose(c.params[1], c.params[0]);
        openPort(fx, 1);
        c.l_macros[2]->setText(QString(u"ok" + chinese));
        // s_macros[2] sends the text of l_macros[2]; the unencodable macro sends nothing and logs
        // once.
        click(c.s_macros[2]);
        QCOMPARE(fx.fake(1).allWritten(), QByteArray());
        QCOMPARE(records(fx, QStringLiteral("Get_COM")), 1);
    }

    void packetToolsWithCharactersOutsideTheCodePage() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        MainControls& c = fx.ui();
        choose(c.params2[0], c.params2[1]);
        openPort(fx, 2);
        fillIfEmpty(c.Combo4, 30, 200, 10);
        QVERIFY(c.Combo4->setText(QStringLiteral("30")));
        click(c.Check4);
        click(c.Check5);
        c.txtSoundBytes->setText(emoji);
        c.txtReplyTrigger->setText(QStringLiteral("01"));
        c.txtReplyBytes->setText(QString(u"05 " + chinese + u" 06"));

        // Bytes 01 02 match the trigger "01"; the reply drops its unencodable token and sends 05
        // 06, logging one record.
        fx.fake(2).receive(QByteArray("\x01\x02", 2));
        QTRY_COMPARE(c.lbl_counts3->text(), QStringLiteral("1"));
        QCOMPARE(fx.fake(2).allWritten(), QByteArray("\x05\x06"));
        QCOMPARE(records(fx, QStringLiteral("Get_COM2")), 1);
        // An emoji pattern never matches, so the match counter stays 0.
        QCOMPARE(c.lbl_counts2->text(), QStringLiteral("0"));

        // An unencodable trigger never fires: the second packet is listed, but the reply count
        // stays at 1.
        c.txtReplyTrigger->setText(chinese);
        fx.fake(2).receive(QByteArray("\x01\x02", 2));
        QTRY_COMPARE(c.List1->count(), 2);
        QCOMPARE(c.lbl_counts3->text(), QStringLiteral("1"));
    }

    void charactersOutsideTheCodePageAreStoredAsQuestionMarks() {
        QByteArray ini;
        {
            WindowFixture fx(WindowFixture::Ports::Fakes);
            MainControls& c = fx.ui();
            c.Text2->setText(QString(u"A" + chinese));
            c.Text4->setText(QString(u"B" + emoji));
            c.l_macros[1]->setText(QString(u"C" + chinese));
            c.txtReplyTrigger->setText(QString(u"D" + emoji));
            c.txtReplyBytes->setText(QString(u"E" + chinese));
            c.txtSoundBytes->setText(QString(u"F" + emoji));
            // Closing the window writes config.ini, which is read back before the fixture is
            // destroyed.
            fx.form().close();
            ini = fx.folder().read(QStringLiteral("config.ini"));
        }
        // A second window starts from the saved file, so the fields show what was stored, not what
        // was typed.
        WindowFixture again(WindowFixture::Ports::Fakes, ini);
        MainControls& d = again.ui();
        // One "?" per UTF-16 unit: an emoji is two.
        QCOMPARE(d.Text2->Text(), QStringLiteral("A??"));
        QCOMPARE(d.Text4->Text(), QStringLiteral("B??"));
        QCOMPARE(d.l_macros[1]->Text(), QStringLiteral("C??"));
        QCOMPARE(d.txtReplyTrigger->Text(), QStringLiteral("D??"));
        QCOMPARE(d.txtReplyBytes->Text(), QStringLiteral("E??"));
        QCOMPARE(d.txtSoundBytes->Text(), QStringLiteral("F??"));
    }

    void brokenConfigStartsWithDefaults_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("quick");
        // Only the random file is timed; the 10 MB files are printed but may take longer than
        // kHangMs.
        QTest::newRow("random bytes") << garbageIni() << true;
        // Every read goes through the whole file, so 10 MB makes the start slow
        // but not stuck; the figures are printed.
        QTest::newRow("one 10 MB line") << QByteArray(10 << 20, 'x') << false;
        QTest::newRow("10 MB of lone CRs") << QByteArray(10 << 20, '\r') << false;
    }
    void brokenConfigStartsWithDefaults() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, quick);
        QElapsedTimer timer;
        timer.start();
        WindowFixture fx(WindowFixture::Ports::Fakes, ini);
        note(QTest::currentDataTag(), timer.elapsed());
        if (quick)
            QVERIFY(timer.elapsed() < kHangMs);
        QVERIFY(fx.form().deferredStartDone());
        // Unreadable settings fall back to 2400,N,8,1 on both ports, with empty lines and the
        // first params option checked.
        QCOMPARE(fx.form().state().line1.settingsString(), QStringLiteral("2400,N,8,1"));
        QCOMPARE(fx.form().state().line2.settingsString(), QStringLiteral("2400,N,8,1"));
        QCOMPARE(fx.ui().Text2->Text(), QString());
        QCOMPARE(fx.ui().l_macros[0]->Text(), QString());
        QVERIFY(fx.ui().params[0]->isChecked());
        timer.restart();
        fx.form().close();
        note("closing with that file", timer.elapsed());
        // After closing, the file holds a readable Baud Rate of 2400 again, so the broken content
        // is replaced.
        QCOMPARE(ReadSetting(fx.configPath(), QStringLiteral("Baud"), QStringLiteral("Rate"),
                             QStringLiteral("<missing>")),
                 QStringLiteral("2400"));
    }

    void tenMegabyteValueIsReadAsFarAsSettingsGo() {
        // One 10 MB value made of '7's in the [Text] section's Input key, which holds port 1's
        // send line.
        const QByteArray ini = "[Text]\r\nInput=" + QByteArray(10 << 20, '7') + "\r\n";
        QElapsedTimer timer;
        timer.start();
        WindowFixture fx(WindowFixture::Ports::Fakes, ini);
        note("start with a 10 MB send line", timer.elapsed());
        // A stored value is read up to the length the settings file hands out.
        QCOMPARE(fx.ui().Text2->Text(), QString(ProfileFile::MaxValueLength, u'7'));
    }

    void hugePacketOnPort2() {
        WindowFixture fx(WindowFixture::Ports::Fakes);
        showPort2(fx);
        MainControls& c = fx.ui();
        choose(c.params2[0], c.params2[1]);
        choose(c.Option1[1], c.Option1[0]);
        openPort(fx, 2);
        fillIfEmpty(c.Combo4, 30, 200, 10);
        QVERIFY(c.Combo4->setText(QStringLiteral("30")));
        click(c.Check4);
        click(c.Check5);
        c.txtSoundBytes->setText(QStringLiteral("11 22"));
        c.txtReplyTrigger->setText(QStringLiteral("11"));
        c.txtReplyBytes->setText(QStringLiteral("06"));

        QByteArray packet;
        for (int i = 0; i < 100000; ++i)
            packet.append(char(i % 2 ? 0x22 : 0x11));
        const qint64 receiveMs = timed([&] { fx.fake(2).receive(packet); });
        note("receiving 100000 bytes", receiveMs);
        QVERIFY(receiveMs < kHangMs);
        QElapsedTimer timer;
        timer.start();
        // One reply, as the reply label shows, means the packet end has run on the whole packet.
        QTRY_COMPARE(c.lbl_counts3->text(), QStringLiteral("1"));
        note("until the packet end ran", timer.elapsed());

        // The list item, the byte match and the trigger see the whole packet.
        QString packetText;
        for (int i = 0; i < 50000; ++i)
            packetText += QStringLiteral("11 22 ");
        packetText.chop(1);
        const QString seen = c.List1->packetText(0);
        QCOMPARE(c.List1->count(), 1);
        QCOMPARE(seen, packetText);
        // The item shows only the first kShownChars characters, while packetText(0) keeps the
        // whole text.
        QCOMPARE(c.List1->item(0)->text(), packetText.left(PacketListView::kShownChars));
        // The text is 50000 × 6 − 1 = 299999 characters; "11 22" starts every 6 characters up to
        // 299994, so (299999 − 5) / 6 + 1 = 50000 matches.
        QCOMPARE(c.lbl_counts2->text(), QString::number((seen.size() - 5) / 6 + 1));
        // The trigger "11" fires once per packet, so the port gets the single byte 06.
        QCOMPARE(fx.fake(2).allWritten(), QByteArray("\x06"));
        QCOMPARE(fx.errorLogLines(), QStringList());
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_bad_input.moc"
