/*
 * Formats error records as quoted comma-separated fields behind a timestamp between # signs, and
 * appends each record to a log file encoded through the code page. ErrorLog holds the path so
 * callers can report a ReportingPlace and a Failure in one call.
 */
#include "errorlog/ErrorLog.h"

#include "codecs/CodePage.h"

#include <QFile>

#include <utility>

namespace {

const QString kProgramAndVersion = QStringLiteral("Varnolt v3.1.0");

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

QString moment(const QDateTime& when) {
    const QTime time = when.time();
    // Midnight is checked to the second only, so any time within the first second of the day also
    // prints the date alone.
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    return u'#' +
           when.toString(midnight ? QStringLiteral("yyyy-MM-dd")
                                  : QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           u'#';
}

} // namespace

QString formatErrorRecord(const QDateTime& when, const QString& errNumber,
                          const QString& errDescription, const QString& moduleName,
                          const QString& procName) {
    return moment(when) + u',' + quoted(errNumber) + u',' + quoted(errDescription) + u',' +
           quoted(moduleName) + u',' + quoted(procName) + u',' + quoted(kProgramAndVersion) +
           QStringLiteral("\r\n");
}

void Err_Handl(const QString& logFilePath, const QString& errNumber, const QString& errDescription,
               const QString& moduleName, const QString& procName) {
    QFile file(logFilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // One write call per record keeps records whole even if the program dies
    // between two of them.
    file.write(CodePage::toBytes(formatErrorRecord(QDateTime::currentDateTime(), errNumber,
                                                   errDescription, moduleName, procName)));
}

ErrorLog::ErrorLog(QString logFilePath) : path_(std::move(logFilePath)) {}

void ErrorLog::report(const ReportingPlace& place, const Failure& failure) const {
    // The failure number becomes decimal text, and the place's UTF-8 label and message fill the
    // module and procedure fields.
    Err_Handl(path_, QString::number(failure.number), failure.description,
              QString::fromUtf8(place.label), QString::fromUtf8(place.message));
}
