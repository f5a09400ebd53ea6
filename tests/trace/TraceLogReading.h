#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading a running log back as its reader would: the bytes its lines hold,
// by direction, and the lines that are not whole.
namespace TraceLogReading {

struct LoggedBytes {
    QByteArray received;
    QByteArray sent;
    int lines = 0;
    int tornLines = 0; // without CR LF, or with a text column unlike its hex
};

// The lines of one port, or of every port when port is empty.
LoggedBytes bytesOf(const QByteArray& log, const QByteArray& port = {});

QByteArray readAll(const QString& path);
QByteArray readAll(const QStringList& paths);

// The files of one log in the folder, base.ext first and then the parts in
// their order, base_2.ext, base_3.ext …; base is the one file name starting
// with prefix and holding no part number.
QStringList logFiles(const QString& folder, const QString& prefix,
                     const QString& extension = QStringLiteral(".log"));

} // namespace TraceLogReading
