#pragma once

#include <QString>

// Which view each port's terminal shows, as the HEX / ASCII choice sets it.
struct PortViews {
    // True while the port's terminal shows ASCII, false for HEX. Both start true
    // because no view option is selected until the stored choice is applied.
    bool AsciiView1 = true;
    bool AsciiView2 = true;
    QString ViewCode1; // "0" HEX, "1" ASCII, as stored
    QString ViewCode2;
};
