#pragma once

#include "errorlog/Failure.h"
#include "errorlog/ReportingPlaces.h"

#include <QDateTime>
#include <QString>

// ErrorLog.txt: one line appended per caught port error, never shown to the
// user. Windows-1251 text with CR LF line ends.

// Appends one record stamped with the current local date and time. The file is
// opened and closed for each record; it is created when missing. When it cannot
// be opened or written the record is dropped silently: a failing log must not
// disturb the port work that reports into it.
void Err_Handl(const QString& logFilePath, const QString& errNumber, const QString& errDescription,
               const QString& moduleName, const QString& procName);

// One record, line end included:
//   #yyyy-mm-dd hh:mm:ss#,"number","description","label","message","Varnolt v3.1.0"
// At exactly midnight the time is left out (#yyyy-mm-dd#). Quotes inside the
// fields are written as they are.
QString formatErrorRecord(const QDateTime& when, const QString& errNumber,
                          const QString& errDescription, const QString& moduleName,
                          const QString& procName);

// The log at one path, written by reporting place.
class ErrorLog {
public:
    explicit ErrorLog(QString logFilePath);
    void report(const ReportingPlace& place, const Failure& failure) const;
    QString path() const { return path_; }

private:
    QString path_;
};
