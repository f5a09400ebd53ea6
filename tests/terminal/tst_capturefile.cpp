/*
 * Tests captureFileName and saveCapture from the terminal's capture code. The file name carries
 * the save's date and minute; the text is written in Windows-1251 with CR LF line ends and a
 * closing CR LF. A second save in the same minute overwrites the first, and empty text writes
 * nothing. A failed save comes back as a Failure with a nonzero number and a description that
 * names the file.
 */
#include "terminal/CaptureFile.h"

#include "support/TempProgramFolder.h"

#include <QFile>
#include <QtTest>

namespace {
// One fixed moment shared by the tests, so every save within a test lands on the same file name.
const QDateTime kSaved(QDate(2024, 3, 1), QTime(9, 5, 42));
}

class TestCaptureFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Seconds are dropped from the name, and the hour is written on a 24-hour clock with two
    // digits.
    void fileNameCarriesDateAndMinute_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("name");
        QTest::newRow("morning") << kSaved << "log_terminal_01.03.24_09-05.txt";
        QTest::newRow("24-hour clock") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))
                                       << "log_terminal_31.12.99_23-59.txt";
    }
    void fileNameCarriesDateAndMinute() {
        QFETCH(QDateTime, now);
        QFETCH(QString, name);
        QCOMPARE(captureFileName(now), name);
    }

    void textIsSavedWithCrLfInWindows1251_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Every save ends with CR LF, even a single line that has none.
        QTest::newRow("AB") << "AB" << QByteArray("\x41\x42\x0D\x0A");
        // An LF inside the text becomes CR LF.
        QTest::newRow("two lines") << "A\nB" << QByteArray("A\r\nB\r\n");
        QTest::newRow("cyrillic") << QString::fromUtf8("Прием")
                                  << QByteArray("\xCF\xF0\xE8\xE5\xEC\r\n");
        // The length 3 is given because the literal starts with a NUL byte; the NUL character must
        // be written as a byte, not end the text.
        QTest::newRow("zero byte kept") << QString(QChar(0)) << QByteArray("\0\r\n", 3);
    }
    void textIsSavedWithCrLfInWindows1251() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        TempProgramFolder folder;
        // has_value() false means the save reported no failure.
        QCOMPARE(saveCapture(folder.path(), text, kSaved).has_value(), false);
        QCOMPARE(folder.read(captureFileName(kSaved)), bytes);
    }

    void secondSaveInTheSameMinuteReplacesTheFirst() {
        TempProgramFolder folder;
        QVERIFY(!saveCapture(folder.path(), QStringLiteral("port one, longer"), kSaved));
        // Ten seconds later is still the same minute, so the name is the same; the shorter second
        // text leaves no tail of the first, so the file is truncated, not overwritten in place.
        QVERIFY(!saveCapture(folder.path(), QStringLiteral("port two"), kSaved.addSecs(10)));
        QCOMPARE(folder.read(captureFileName(kSaved)), QByteArray("port two\r\n"));
    }

    void emptyTextMakesNoFile() {
        TempProgramFolder folder;
        QVERIFY(!saveCapture(folder.path(), QString(), kSaved));
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void unwritableFolderIsReported() {
        TempProgramFolder folder;
        const QString readOnly = folder.file(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(readOnly));
        // Owner may only read and enter the folder, so creating the capture file inside should
        // fail.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        // Where folder permissions are ignored, as when running as root, the write cannot be made
        // to fail, so the test skips.
        if (QFileInfo(readOnly).isWritable())
            QSKIP("running with rights that ignore folder permissions");
        const std::optional<Failure> failure = saveCapture(readOnly, QStringLiteral("AB"), kSaved);
        // Write rights come back before any check, so the temporary folder can be removed even
        // when a check below fails.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(failure.has_value());
        QVERIFY(failure->number != 0);
        QVERIFY(failure->description.contains(captureFileName(kSaved)));
        // A failed save leaves no partial file behind.
        QVERIFY(QDir(readOnly).isEmpty());
    }

    void failureNamesThePath_data() {
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<bool>("nameTakenByFolder");
        // With a missing folder the path cannot be opened; with a folder already holding the
        // capture's name, no file can be created over it.
        QTest::newRow("missing folder") << "gone" << false;
        QTest::newRow("name taken by a folder") << "" << true;
    }
    void failureNamesThePath() {
        QFETCH(QString, subfolder);
        QFETCH(bool, nameTakenByFolder);
        TempProgramFolder folder;
        if (nameTakenByFolder)
            QVERIFY(QDir().mkdir(folder.file(captureFileName(kSaved))));
        const QString programFolder = subfolder.isEmpty() ? folder.path() : folder.file(subfolder);
        const std::optional<Failure> failure =
            saveCapture(programFolder, QStringLiteral("AB"), kSaved);
        QVERIFY(failure.has_value());
        QVERIFY(failure->number != 0);
        QVERIFY(failure->description.contains(captureFileName(kSaved)));
        // The folder that took the name is left as it was, and in the missing-folder case nothing
        // of that name appears in the parent.
        QCOMPARE(QFileInfo(folder.file(captureFileName(kSaved))).isDir(), nameTakenByFolder);
    }
};

// These tests run without an application object.
QTEST_APPLESS_MAIN(TestCaptureFile)
#include "tst_capturefile.moc"
