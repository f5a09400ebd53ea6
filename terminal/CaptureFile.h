#pragma once

#include "errorlog/Failure.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Capture files: a terminal's whole text saved beside the program, named after
// the minute it was saved, so a second save within that minute replaces it.

// "log_terminal_dd.mm.yy_hh-mm.txt" (24-hour clock).
QString captureFileName(const QDateTime& now);

// Writes the text and a final CR LF in Windows-1251 to the program folder,
// replacing a file of the same name. Every "\n" of the text becomes CR LF.
// Empty text writes nothing. When the file cannot be written the old file, if
// any, is left untouched and the failure names the path and the reason.
std::optional<Failure> saveCapture(const QString& programFolder, const QString& text,
                                   const QDateTime& now);
