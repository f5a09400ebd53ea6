/*
 * Tests for the error-log record text and how records are written to disk. recordLayout checks
 * formatErrorRecord alone: a #-wrapped timestamp, then quoted code, description, place and message
 * fields and a fixed trailer, ending in CRLF. The other tests work in a TempProgramFolder: they
 * write through Err_Handl or ErrorLog::report, read the raw bytes back and decode them with
 * CodePage. ReportingPlace values decide the place name and message written into each record.
 */
#include "codecs/CodePage.h"
#include "errorlog/ErrorLog.h"
#include "support/TempProgramFolder.h"

#include <QRegularExpression>
#include <QtTest>

// Registers ReportingPlace with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(ReportingPlace)

namespace {

const QString kLog = QStringLiteral("ErrorLog.txt");

// Builds times on one fixed day, so the rows differ only in their time part.
QDateTime at(int h, int m, int s) {
    return QDateTime(QDate(2024, 3, 9), QTime(h, m, s));
}

// Splitting on '\n' leaves an empty tail after the final newline; removing it makes the count
// equal the number of records. Each line keeps its trailing '\r'.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestErrorLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordLayout_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("record");
        const QString send = QString::fromUtf8("Ошибка отправки данных");
        QTest::newRow("normal") << at(14, 5, 7) << "Port is closed" << send
                                << QString::fromUtf8("#2024-03-09 14:05:07#,\"8012\",\"Port is "
                                                     "closed\",\"Get_COM\",\"Ошибка отправки "
                                                     "данных\",\"Varnolt v3.1.0\"\r\n");
        // A time of exactly 00:00:00 writes only the date, while one second later writes the full
        // time.
        QTest::newRow("midnight") << at(0, 0, 0) << "d"
                                  << "m"
                                  << "#2024-03-09#,\"8012\",\"d\",\"Get_COM\",\"m\",\"Varnolt "
                                     "v3.1.0\"\r\n";
        QTest::newRow("one second past midnight")
            << at(0, 0, 1) << "d"
            << "m"
            << "#2024-03-09 00:00:01#,\"8012\",\"d\",\"Get_COM\",\"m\",\"Varnolt v3.1.0\"\r\n";
        // Quotes inside a field are written unchanged, not doubled or escaped.
        QTest::newRow("quote in description")
            << at(23, 59, 59) << "bad \"x\" here"
            << "m"
            << "#2024-03-09 23:59:59#,\"8012\",\"bad \"x\" here\",\"Get_COM\",\"m\",\"Varnolt "
               "v3.1.0\"\r\n";
        QTest::newRow("empty description")
            << at(9, 0, 0) << ""
            << "m"
            << "#2024-03-09 09:00:00#,\"8012\",\"\",\"Get_COM\",\"m\",\"Varnolt v3.1.0\"\r\n";
    }
    void recordLayout() {
        QFETCH(QDateTime, when);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QFETCH(QString, record);
        QCOMPARE(formatErrorRecord(when, "8012", description, "Get_COM", message), record);
    }

    void missingLogIsCreatedWithOneLine() {
        TempProgramFolder folder;
        // The before and after times bracket the call with a second of slack on each side.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        Err_Handl(folder.file(kLog), "13", "Type mismatch", "Get_COM2",
                  QString::fromUtf8("Ошибка отправки данных"));
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        const QByteArray bytes = folder.read(kLog);
        QCOMPARE(linesOf(bytes).size(), 1);
        QVERIFY(bytes.endsWith("\r\n"));
        // The file is decoded with CodePage because the record is stored in that code page rather
        // than UTF-8.
        const QString text = CodePage::toText(bytes);
        const QRegularExpression layout(QString::fromUtf8(
            R"(^#(\d{4}-\d\d-\d\d( \d\d:\d\d:\d\d)?)#,"13","Type mismatch","Get_COM2",)"
            R"("Ошибка отправки данных","Varnolt v3\.1\.0"\r\n$)"));
        const QRegularExpressionMatch match = layout.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const QString stamp = match.captured(1);
        // A 10-character stamp is a date alone (the midnight form), so it is read as the start of
        // that day.
        const QDateTime when = stamp.size() == 10
                                   ? QDate::fromString(stamp, "yyyy-MM-dd").startOfDay()
                                   : QDateTime::fromString(stamp, "yyyy-MM-dd HH:mm:ss");
        QVERIFY(when >= before.addSecs(-1) && when <= after);
    }

    void recordsAreAppendedInOrder() {
        TempProgramFolder folder;
        folder.write(kLog, "earlier record\r\n");
        // The earlier content is kept, and the records follow it in call order. The place decides
        // the name written, for example GetCom gives "Get_COM" and Receive2 gives
        // "MSComm2_OnComm".
        const ErrorLog log(folder.file(kLog));
        log.report(ReportingPlaces::GetCom, {8018, "first"});
        log.report(ReportingPlaces::GetCom, {8018, "second"});
        log.report(ReportingPlaces::Receive2, {8005, "third"});

        const QList<QByteArray> lines = linesOf(folder.read(kLog));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QByteArray("earlier record\r"));
        QVERIFY(lines[1].contains(",\"8018\",\"first\",\"Get_COM\","));
        QVERIFY(lines[2].contains(",\"8018\",\"second\",\"Get_COM\","));
        QVERIFY(lines[3].contains(",\"8005\",\"third\",\"MSComm2_OnComm\","));
    }

    void reportWritesPlaceInWindows1251_data() {
        QTest::addColumn<ReportingPlace>("place");
        QTest::addColumn<QByteArray>("fields");
        // The place name can differ from the enumerator, as GetCom3 writes "Get_COM2". The
        // expected message bytes are given raw in the first two rows and built with
        // CodePage::toBytes in the third.
        QTest::newRow("reply") << ReportingPlaces::GetCom3
                               << QByteArray("\"Get_COM2\",\"\xCE\xF8\xE8\xE1\xEA\xE0 \xEE\xF2"
                                             "\xEF\xF0\xE0\xE2\xEA\xE8 \xE4\xE0\xED\xED\xFB\xF5\"");
        QTest::newRow("receive 1")
            << ReportingPlaces::Receive1
            << QByteArray("\"MSComm1_OnComm\",\"\xCE\xF8\xE8\xE1\xEA\xE0 \xEF\xF0\xE8\xB8\xEC"
                          "\xE0 \xE4\xE0\xED\xED\xFB\xF5 COM-1\"");
        QTest::newRow("connect 2")
            << ReportingPlaces::Connect2
            << "\"Get_COM2\",\"" +
                   CodePage::toBytes(QString::fromUtf8("Ошибка подключения с COM порту")) + "\"";
    }
    void reportWritesPlaceInWindows1251() {
        QFETCH(ReportingPlace, place);
        QFETCH(QByteArray, fields);
        TempProgramFolder folder;
        // A temporary ErrorLog is enough, because each report writes straight to the file.
        ErrorLog(folder.file(kLog)).report(place, {8002, "Invalid port number"});
        const QByteArray bytes = folder.read(kLog);
        const QByteArray expected =
            ",\"8002\",\"Invalid port number\"," + fields + ",\"Varnolt v3.1.0\"\r\n";
        QVERIFY2(bytes.endsWith(expected), bytes.constData());
    }

    void unopenableLogIsSkipped() {
        TempProgramFolder folder;
        // The "absent" directory does not exist, so the log cannot be opened. Err_Handl must
        // return without creating the file and without stopping the test.
        const QString missing = folder.path() + "/absent/" + kLog;
        Err_Handl(missing, "1", "d", "Get_COM", "m");
        QVERIFY(!QFile::exists(missing));
    }
};

// No widgets are involved, so the suite runs without a QApplication.
QTEST_APPLESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
