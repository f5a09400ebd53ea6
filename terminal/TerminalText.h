#pragma once

#include <QString>
#include <QStringView>

// How received characters look in a terminal. Line ends of any kind (CR LF, a
// lone LF, a lone CR) become one line break "\n". Tabs stay tabs. The other
// control characters and the zero byte would be invisible or cut the text, so
// they are shown as their Unicode control pictures (0x01 as U+2401, DEL as
// U+2421), one character each; the byte 0x98, which Windows-1251 leaves
// unassigned, is shown as U+FFFD. The pictures never come from a received byte
// otherwise, so the mapping can be undone exactly.
namespace TerminalText {

// Received text as shown. A CR at the end of one piece and a LF at the start of
// the next are one line end: pendingCr carries that CR from call to call.
QString toShown(QStringView received, bool& pendingCr);

// Shown text back to the characters that were received, line breaks as "\n".
QString fromShown(QStringView shown);

} // namespace TerminalText
