#pragma once

#include "support/WindowFixture.h"

#include <QByteArray>
#include <QString>

class Com_bo;
class EntryBase;

// Steps that the tests of the send lines, macros, cyclic sending and the
// generator share.
namespace SendWindowKit {

// Opens the port on COMn (n = port) with the connect button.
void openPort(WindowFixture& fx, int port);

// Clicks the port's "HEX" or "ASCII" option.
void chooseView(WindowFixture& fx, int port, bool hex);

// Gives an empty list the entries the window normally fills at start.
void fillIntervals(Com_bo& list); // "100" ... "1000"
void fillPositions(Com_bo& list); // "1" ... "40"

// Types a line of printable ASCII into the field; other text is assigned.
void typeInto(EntryBase& field, const QString& text);

// Records of the error log written by one sender label.
int logRecords(const WindowFixture& fx, const QString& label);

} // namespace SendWindowKit
