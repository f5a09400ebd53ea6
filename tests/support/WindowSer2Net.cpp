/*
 * Starts a ser2net server on the fixture's third pseudo-terminal and maps the chosen COM number to
 * its address in ports.ini. The shim's line state lives in the program folder's "modem" file, and
 * the server is given that file only with Lines::Shim.
 */
#include "support/WindowSer2Net.h"

#include "support/WindowFixture.h"

WindowSer2Net::WindowSer2Net(WindowFixture& fx, int comNumber, Ser2NetServer::Kind kind,
                             Lines lines)
    : fx_(fx), comNumber_(comNumber),
      server_(fx.pty(3).slavePath(), kind,
              lines == Lines::Shim ? fx.folder().file(QStringLiteral("modem")) : QString()) {
    // Writing 0 creates the file the shim reads, with every line off, before the device is used.
    if (lines == Lines::Shim)
        setModemBits(0);
}

bool WindowSer2Net::start() {
    if (!server_.start())
        return false;
    fx_.mapPort(comNumber_, server_.address());
    return true;
}

PtyPair& WindowSer2Net::device() {
    return fx_.pty(3);
}

int WindowSer2Net::modemBits() const {
    return fx_.folder().read(QStringLiteral("modem")).trimmed().toInt();
}

void WindowSer2Net::setModemBits(int bits) {
    fx_.folder().write(QStringLiteral("modem"), QByteArray::number(bits));
}
