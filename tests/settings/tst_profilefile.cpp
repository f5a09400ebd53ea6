/*
 * Tests ReadSetting, ProfileFile::write and WriteSetting against ini files in a temporary folder.
 * Each case puts raw bytes on disk, calls the functions, and compares either the value read or the
 * exact bytes left behind. Data rows fix the parsing rules (trimming, quotes, letter case,
 * duplicates, comments, a length limit, Windows-1251 text) and where a write puts a new section or
 * key and which bytes it keeps. Other cases cover huge or damaged files, and a file changed,
 * replaced or removed between calls. A failed write must return false and leave the old file, or
 * no file at all.
 */
#include "codecs/CodePage.h"
#include "settings/ProfileFile.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QString kConfig = QStringLiteral("config.ini");

// One value mixes Cyrillic letters with a comma, a space and the № sign, so a single round trip
// covers several byte mappings.
QString cyrillic() {
    return QString::fromUtf8("Привет, мир ёЁ №");
}

} // namespace

class TestProfileFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every lookup passes "default" as the fallback, so an expected "default" marks rows where the
    // key counts as absent rather than empty.
    void readsByWindowsRules_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QByteArray form = "[FORM]\r\nHeight=8100\r\nWidth=13395\r\n";
        QTest::newRow("plain") << form << "FORM"
                               << "Width"
                               << "13395";
        QTest::newRow("missing section") << form << "COM"
                                         << "Width"
                                         << "default";
        QTest::newRow("missing key") << form << "FORM"
                                     << "Top"
                                     << "default";
        // A key that is present with nothing after the equals sign returns the empty string; only
        // an absent key falls back.
        QTest::newRow("empty value is not the default")
            << QByteArray("[Text]\r\nInput=\r\n") << "Text"
            << "Input"
            << "";
        // Trailing blanks and tabs are trimmed from the value, so a value made only of them reads
        // as empty rather than as absent.
        QTest::newRow("blanks only is empty") << QByteArray("[Text]\r\nInput=   \t\r\n") << "Text"
                                              << "Input"
                                              << "";
        // Blanks are trimmed around the brackets, the section name, the key and the value. The
        // blank inside "7 5" is kept.
        QTest::newRow("odd spacing")
            << QByteArray("  [ FORM ]  \r\n  Height =  7 5  \r\n") << "FORM"
            << "Height"
            << "7 5";
        QTest::newRow("names in another case") << QByteArray("[form]\r\nheight=1\r\n") << "FORM"
                                               << "Height"
                                               << "1";
        QTest::newRow("asked in another case") << form << "form"
                                               << "HEIGHT"
                                               << "8100";
        QTest::newRow("LF line ends") << QByteArray("[A]\nx=1\ny=2\n") << "A"
                                      << "y"
                                      << "2";
        QTest::newRow("no final line end") << QByteArray("[A]\r\nx=1") << "A"
                                           << "x"
                                           << "1";
        // After trimming, one matching pair of outer quotes is removed, and the blanks inside the
        // quotes survive.
        QTest::newRow("double quotes removed") << QByteArray("[A]\r\nx=\"  a b  \"\r\n") << "A"
                                               << "x"
                                               << "  a b  ";
        QTest::newRow("single quotes removed") << QByteArray("[A]\r\nx='q'\r\n") << "A"
                                               << "x"
                                               << "q";
        QTest::newRow("empty quotes") << QByteArray("[A]\r\nx=\"\"\r\n") << "A"
                                      << "x"
                                      << "";
        // Quotes are removed only when the first and last characters are the same quote mark. A
        // lone quote, which is both first and last, stays.
        QTest::newRow("unmatched quotes kept") << QByteArray("[A]\r\nx=\"a'\r\n") << "A"
                                               << "x"
                                               << "\"a'";
        QTest::newRow("lone quote kept") << QByteArray("[A]\r\nx=\"\r\n") << "A"
                                         << "x"
                                         << "\"";
        QTest::newRow("inner quotes kept") << QByteArray("[A]\r\nx=a\"b\"\r\n") << "A"
                                           << "x"
                                           << "a\"b\"";
        // Only the outermost pair goes: ""a"" reads as "a" with its quotes.
        QTest::newRow("only one pair removed") << QByteArray("[A]\r\nx=\"\"a\"\"\r\n") << "A"
                                               << "x"
                                               << "\"a\"";
        // The line is split at its first equals sign, so later equals signs belong to the value.
        QTest::newRow("equals sign in value") << QByteArray("[A]\r\nx=a=b\r\n") << "A"
                                              << "x"
                                              << "a=b";
        // A line starting with a semicolon never answers for key x.
        QTest::newRow("comment is not a key") << QByteArray("[A]\r\n;x=1\r\n") << "A"
                                              << "x"
                                              << "default";
        QTest::newRow("line without equals has no value") << QByteArray("[A]\r\nx\r\n") << "A"
                                                          << "x"
                                                          << "default";
        // Key lines before the first header belong to no section.
        QTest::newRow("key before any section") << QByteArray("x=1\r\n[A]\r\n") << "A"
                                                << "x"
                                                << "default";
        QTest::newRow("key of another section") << QByteArray("[A]\r\n[B]\r\nx=1\r\n") << "A"
                                                << "x"
                                                << "default";
        // The lookup stops at the first match, and this holds across a repeated section header as
        // well.
        QTest::newRow("first of duplicate keys") << QByteArray("[A]\r\nx=1\r\nx=2\r\n") << "A"
                                                 << "x"
                                                 << "1";
        QTest::newRow("first of duplicate sections")
            << QByteArray("[A]\r\nx=1\r\n[A]\r\nx=2\r\ny=3\r\n") << "A"
            << "x"
            << "1";
        // A header without its closing bracket opens no section, so x is still found under A.
        QTest::newRow("unclosed bracket opens no section")
            << QByteArray("[A]\r\n[B\r\nx=1\r\n") << "A"
            << "x"
            << "1";
        QTest::newRow("cyrillic in Windows-1251")
            << QByteArray("[A]\r\nx=") + CodePage::toBytes(cyrillic()) + "\r\n"
            << "A"
            << "x" << cyrillic();
        // The length 27 is given because the literal holds zero bytes; without it, the array would
        // end at the first zero byte.
        QTest::newRow("binary garbage around the key")
            << QByteArray("\x00\xFF[\x01\x02]\r\n\x00=\x00\r\n[A]\r\n\xFE\x00\r\nx=1\r\n", 27)
            << "A"
            << "x"
            << "1";
        // Values are cut to 854 characters, so 900 'v' characters read back as 854.
        QTest::newRow("900 characters cut to 854") << "[A]\r\nx=" + QByteArray(900, 'v') + "\r\n"
                                                   << "A"
                                                   << "x" << QString(854, u'v');
        // The value between the equals sign and the line end is 902 characters, with quotes at
        // both ends. Cutting first would leave an opening quote and 853 'v' characters. The
        // expected 854 'v' characters show that the quotes are removed before the cut.
        QTest::newRow("quotes removed before the cut")
            << "[A]\r\nx=\"" + QByteArray(900, 'v') + "\"\r\n"
            << "A"
            << "x" << QString(854, u'v');
    }
    void readsByWindowsRules() {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TempProgramFolder folder;
        folder.write(kConfig, content);
        // ReadSetting takes the file path, the section, the key and the fallback, in that order.
        QCOMPARE(ReadSetting(folder.file(kConfig), section, key, "default"), expected);
    }

    void missingFileGivesDefault() {
        TempProgramFolder folder;
        QCOMPARE(ReadSetting(folder.file(kConfig), "FORM", "Height", "8100"), QString("8100"));
        // Reading must not create the file.
        QVERIFY(!folder.exists(kConfig));
    }

    void hugeFileWithLongLinesIsRead() {
        // Ten megabytes: one endless line, many short garbage lines, then the key.
        QByteArray content = "[A]\r\n" + QByteArray(4 * 1024 * 1024, 'x') + "\r\n";
        for (int i = 0; i < 300000; ++i)
            content += "k" + QByteArray::number(i) + "=\x01\xFF\r\n";
        content += "wanted=found\r\n";
        TempProgramFolder folder;
        folder.write(kConfig, content);
        QCOMPARE(ReadSetting(folder.file(kConfig), "A", "wanted", "default"), QString("found"));
        // A write into the same large file must succeed, and the following read must see its value
        // rather than the one read before.
        QVERIFY(ProfileFile::write(folder.file(kConfig), "A", "wanted", "again"));
        QCOMPARE(ReadSetting(folder.file(kConfig), "A", "wanted", "default"), QString("again"));
    }

    // Neither row contains a line end or a header, so the file has no sections.
    void hugeDamagedFileKeepsItsBytes_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("one 10 MB line") << QByteArray(10 << 20, 'x');
        QTest::newRow("10 MB of lone CRs") << QByteArray(10 << 20, '\r');
    }
    void hugeDamagedFileKeepsItsBytes() {
        QFETCH(QByteArray, content);
        TempProgramFolder folder;
        const QString path = folder.file(kConfig);
        folder.write(kConfig, content);
        QCOMPARE(ReadSetting(path, "Baud", "Rate", "default"), QString("default"));
        // The second Baud write replaces 2400 in place instead of adding another key line.
        WriteSetting(path, "Baud", "Rate", "2400");
        WriteSetting(path, "Baud", "Rate", "9600");
        WriteSetting(path, "FORM", "Height", "8100");
        QCOMPARE(ReadSetting(path, "Baud", "Rate", "default"), QString("9600"));
        QCOMPARE(ReadSetting(path, "FORM", "Height", "default"), QString("8100"));
        // The original bytes stay untouched. Because they end without a CRLF, one is added before
        // the first appended header, and the sections follow in the order they were first written.
        QCOMPARE(folder.read(kConfig),
                 content + "\r\n[Baud]\r\nRate=9600\r\n[FORM]\r\nHeight=8100\r\n");
    }

    // inPlace rewrites the same file and sets its time by hand; otherwise a new file is renamed
    // over the old one. The same-size rows match the byte count the file has after the y=5 write.
    void changeMadeOutsideIsSeen_data() {
        QTest::addColumn<QByteArray>("outside");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("x");
        QTest::newRow("same size, written in place")
            << QByteArray("[A]\r\nx=2\r\ny=5\r\n") << true << "2";
        QTest::newRow("other size, written in place")
            << QByteArray("[A]\r\nx=22\r\n") << true << "22";
        QTest::newRow("same size, file replaced")
            << QByteArray("[A]\r\nx=2\r\ny=5\r\n") << false << "2";
        QTest::newRow("key gone, file replaced")
            << QByteArray("[A]\r\ny=5\r\n") << false << "default";
    }
    void changeMadeOutsideIsSeen() {
        QFETCH(QByteArray, outside);
        QFETCH(bool, inPlace);
        QFETCH(QString, x);
        TempProgramFolder folder;
        const QString path = folder.file(kConfig);
        folder.write(kConfig, "[A]\r\nx=1\r\ny=4\r\n");
        // The read and the write below come before the outside change, so any state they keep
        // about the file is older than what is on disk afterwards.
        QCOMPARE(ReadSetting(path, "A", "x", "default"), QString("1"));
        WriteSetting(path, "A", "y", "5");
        QCOMPARE(ReadSetting(path, "A", "y", "default"), QString("5"));
        // The time of the file as this process last wrote it; the in-place branch sets a time one
        // second later.
        const QDateTime before = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);

        if (inPlace) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
            QCOMPARE(file.write(outside), outside.size());
            // Another writer in the same clock tick: only the time set here
            // tells the versions apart.
            QVERIFY(file.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime));
        } else {
            folder.write("other.ini", outside);
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(folder.file("other.ini"), path));
        }

        QCOMPARE(ReadSetting(path, "A", "x", "default"), x);
        // A write starts from what is on disk now, not from what was read before.
        WriteSetting(path, "A", "z", "6");
        // A is the file's last section and y is its last key, so z is appended at the end of the
        // new content.
        QCOMPARE(folder.read(kConfig), outside + "z=6\r\n");
    }

    void editedFileReadsAsIfReadAfresh() {
        TempProgramFolder folder;
        const QString path = folder.file(kConfig);
        // The start mixes LF and CRLF lines and a comment. It repeats section A, holds a B line
        // without an equals sign, and ends on a [C] header with no line end.
        folder.write(kConfig, "; c\n[A]\nx=1\n\n[B]\r\ny\r\n[A]\r\nx=2\r\n[C]");
        const QStringList sections{"A", "B", "C", "D"};
        const QStringList keys{"x", "y", "z"};
        // There are 3 rounds over 4 sections and 3 keys, so every pair is written three times. The
        // last round's values win.
        for (int round = 0; round < 3; ++round)
            for (const QString& section : sections)
                for (const QString& key : keys)
                    WriteSetting(path, section, key, section + key + QString::number(round * 7));
        QStringList seen;
        for (const QString& section : sections)
            for (const QString& key : keys)
                seen << ReadSetting(path, section, key, "default");
        // A copy of the file under another name is read from scratch.
        folder.write("fresh.ini", folder.read(kConfig));
        QStringList fresh;
        for (const QString& section : sections)
            for (const QString& key : keys)
                fresh << ReadSetting(folder.file("fresh.ini"), section, key, "default");
        QCOMPARE(seen, fresh);
        // A/x last gets round 2, so the value is "A" + "x" + 2·7 = "Ax14".
        QCOMPARE(seen.first(), QString("Ax14"));
    }

    void fileRemovedOutsideGivesDefault() {
        TempProgramFolder folder;
        const QString path = folder.file(kConfig);
        // The write creates the file, and the following read sees the value.
        WriteSetting(path, "A", "x", "1");
        QCOMPARE(ReadSetting(path, "A", "x", "default"), QString("1"));
        QVERIFY(QFile::remove(path));
        QCOMPARE(ReadSetting(path, "A", "x", "default"), QString("default"));
        // After a removal, the next write starts from an empty file, so the old x does not come
        // back.
        WriteSetting(path, "A", "y", "2");
        QCOMPARE(folder.read(kConfig), QByteArray("[A]\r\ny=2\r\n"));
    }

    void writesByWindowsRules_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        // A null array means no file is written first, which the isNull check below depends on; a
        // non-null empty array would still create an empty file.
        QTest::newRow("missing file is created")
            << QByteArray() << "FORM"
            << "Height"
            << "8100" << QByteArray("[FORM]\r\nHeight=8100\r\n");
        QTest::newRow("new section at the end")
            << QByteArray("[A]\r\nx=1\r\n") << "B"
            << "y"
            << "2" << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
        QTest::newRow("new section after a last line without line end")
            << QByteArray("[A]\r\nx=1") << "B"
            << "y"
            << "2" << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
        // The section name is matched in any case. The new key goes right after the section's last
        // key line, before the blank line that precedes [B].
        QTest::newRow("new key after the last key of its section")
            << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n") << "a"
            << "y"
            << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
        QTest::newRow("new key in the last section")
            << QByteArray("[A]\r\nx=1\r\n[B]\r\nz=3\r\n") << "B"
            << "y"
            << "2" << QByteArray("[A]\r\nx=1\r\n[B]\r\nz=3\r\ny=2\r\n");
        QTest::newRow("new key in an empty section without line end")
            << QByteArray("[A]") << "A"
            << "y"
            << "2" << QByteArray("[A]\r\ny=2\r\n");
        // Only the first A section receives the key; the second one stays empty.
        QTest::newRow("new key goes to the first of duplicate sections")
            << QByteArray("[A]\r\nx=1\r\n[A]\r\n") << "A"
            << "y"
            << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n[A]\r\n");
        // Only the matched line changes, and it is rewritten as key, equals sign and value with no
        // blanks, keeping the key's spelling X. The [b] section's X and the LF-only line ends
        // elsewhere stay as they were.
        QTest::newRow("replace in place keeps every other byte")
            << QByteArray("; kept\r\n[b]\r\nX=0\n[ a ]\r\n  X = old  \r\nq=1\n\n[c]\r\n") << "A"
            << "x"
            << "new" << QByteArray("; kept\r\n[b]\r\nX=0\n[ a ]\r\nX=new\r\nq=1\n\n[c]\r\n");
        // A replaced last line without a line end gets none added, even when the new value is
        // empty.
        QTest::newRow("replace a key on a last line without line end")
            << QByteArray("[A]\r\nx=old") << "A"
            << "x"
            << "" << QByteArray("[A]\r\nx=");
        // Each CR and each LF becomes one blank, so "a\r\nb\rc\n" is stored as "a  b c ".
        QTest::newRow("CR and LF become blanks") << QByteArray() << "A"
                                                 << "x"
                                                 << "a\r\nb\rc\n"
                                                 << QByteArray("[A]\r\nx=a  b c \r\n");
        QTest::newRow("cyrillic in Windows-1251")
            << QByteArray() << "A"
            << "x" << cyrillic() << "[A]\r\nx=" + CodePage::toBytes(cyrillic()) + "\r\n";
    }
    void writesByWindowsRules() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        TempProgramFolder folder;
        if (!before.isNull())
            folder.write(kConfig, before);
        QVERIFY(ProfileFile::write(folder.file(kConfig), section, key, value));
        QCOMPARE(folder.read(kConfig), after);
        // Nothing but the file itself is left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kConfig});
    }

    // Each row pairs a written value with what reading it back yields. The read rules apply after
    // the write rules: blanks are trimmed, quotes are stripped, line breaks become blanks, and the
    // value is cut to 854 characters.
    void writtenValuesReadBack_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("text") << "COM3"
                              << "COM3";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks at both ends") << "  01 02  "
                                             << "01 02";
        QTest::newRow("double-quoted") << "\"quoted\""
                                       << "quoted";
        QTest::newRow("line breaks") << "a\r\nb"
                                     << "a  b";
        QTest::newRow("cyrillic") << cyrillic() << cyrillic();
        QTest::newRow("900 characters") << QString(900, u'z') << QString(854, u'z');
    }
    void writtenValuesReadBack() {
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        TempProgramFolder folder;
        const QString path = folder.file(kConfig);
        WriteSetting(path, "Makros0", "Name", "first");
        WriteSetting(path, "Makros0", "Byte", value);
        WriteSetting(path, "Makros1", "Byte", "other");
        QCOMPARE(ReadSetting(path, "Makros0", "Byte", "default"), readBack);
        // Writing it again changes nothing else.
        WriteSetting(path, "makros0", "byte", value);
        QCOMPARE(ReadSetting(path, "Makros0", "Name", "default"), QString("first"));
        QCOMPARE(ReadSetting(path, "Makros0", "Byte", "default"), readBack);
        QCOMPARE(ReadSetting(path, "Makros1", "Byte", "default"), QString("other"));
    }

    void failedWriteIsIgnored() {
        TempProgramFolder folder;
        // A folder that does not exist, and a path that is a folder.
        const QString missing = folder.path() + "/absent/config.ini";
        // The missing folder is not created, so the write returns false. WriteSetting on the same
        // path must not create the file either.
        QVERIFY(!ProfileFile::write(missing, "A", "x", "1"));
        WriteSetting(missing, "A", "x", "1");
        QVERIFY(!QFile::exists(missing));
        // A folder now stands where the file should be. The write must fail and leave the folder
        // in place.
        QVERIFY(QDir(folder.path()).mkdir(kConfig));
        QVERIFY(!ProfileFile::write(folder.file(kConfig), "A", "x", "1"));
        QVERIFY(QFileInfo(folder.file(kConfig)).isDir());
    }

    void readOnlyFolderKeepsTheOldFile() {
        TempProgramFolder folder;
        const QByteArray old = "[A]\r\nx=old\r\n";
        folder.write(kConfig, old);
        // Owner read and execute only: the file can still be read, but no new file can be created
        // in the folder.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool writable = QFile(folder.file("probe")).open(QIODevice::WriteOnly);
        if (writable) {
            QFile::remove(folder.file("probe"));
            // Write permission is restored before QSKIP, which ends the test function at once.
            QFile::setPermissions(folder.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running with rights that ignore folder permissions");
        }
        QVERIFY(!ProfileFile::write(folder.file(kConfig), "A", "x", "new"));
        WriteSetting(folder.file(kConfig), "A", "y", "new");
        // Permissions are restored before the file is read back and the folder is cleaned up.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(folder.read(kConfig), old);
    }
};

QTEST_APPLESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
