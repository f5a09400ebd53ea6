#pragma once

#include "support/Ser2NetServer.h"

class PtyPair;
class WindowFixture;

// ser2net on 127.0.0.1 serving the window's COM3 pseudo-terminal, with another
// COM number mapped to it in ports.ini: the window opens that number as a port
// on the network while the test plays the device on COM3's master. With the
// modem-line shim, the device's lines start all off.
class WindowSer2Net {
public:
    enum class Lines { None, Shim };

    WindowSer2Net(WindowFixture& fx, int comNumber,
                  Ser2NetServer::Kind kind = Ser2NetServer::Kind::Rfc2217,
                  Lines lines = Lines::None);

    // Starts ser2net and maps the number to it; false when ser2net does not
    // listen (server().output() tells why).
    bool start();

    Ser2NetServer& server() { return server_; }
    PtyPair& device();
    // The device's lines as the shim keeps them (TIOCM_* bits).
    int modemBits() const;
    void setModemBits(int bits);

private:
    WindowFixture& fx_;
    int comNumber_;
    Ser2NetServer server_;
};
