#pragma once

#include <QString>

// The texts that make up one port's settings string.
struct PortLineTexts {
    QString Speed;
    QString DataBits;
    QString StopBits;

    // "speed,N,bits,stop", e.g. "9600,N,8,1"; parity is always none.
    QString settingsString() const {
        return Speed + QStringLiteral(",N,") + DataBits + QLatin1Char(',') + StopBits;
    }
};

// Window-wide state that several areas of the window read.
struct WindowState {
    // True while the port's terminal shows ASCII, false for HEX. Both start true
    // because no view option is selected until the stored choice is applied.
    bool AsciiView1 = true;
    bool AsciiView2 = true;
    QString ViewCode1; // "0" HEX, "1" ASCII, as stored
    QString ViewCode2;

    PortLineTexts line1; // Speed1, DataBits1, StopBits1
    PortLineTexts line2; // Speed2, DataBits2, StopBits2

    // The current port-2 packet as hex byte text, built in the HEX view only.
    QString PacketHex2;
    // PacketHex2 without its last character, as the packet end reads it; kept
    // here rather than in a text box, which would lay out the whole packet.
    QString Text1;
};
