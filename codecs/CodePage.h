#pragma once

#include <QByteArray>
#include <QString>

// Every file beside the program and every byte on a port goes through the
// Windows-1251 code page, one character per byte, so that files and traffic stay
// byte-compatible with what the Windows program writes.
namespace CodePage {

// Bytes to text, one character per byte.
QString toText(const QByteArray& bytes);

// Text to bytes, one byte per character. A character that Windows-1251 cannot
// hold becomes "?" (0x3F), so the byte count always equals the character count.
QByteArray toBytes(const QString& text);

// True when every character of the text has a Windows-1251 byte.
bool canEncode(const QString& text);

// The text in upper case, letters of every alphabet, except that a character
// Windows-1251 holds stays as it is where its upper case is one the code page
// lacks: "µ" would become the Greek "Μ" and the line could not be sent.
QString toUpperKeepingCodePage(const QString& text);

} // namespace CodePage
