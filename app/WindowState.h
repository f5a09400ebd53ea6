#pragma once

#include "serial/PortLineTexts.h"

// Window-wide state that several areas of the window read.
struct WindowState {
    PortLineTexts line1; // Speed1, DataBits1, StopBits1
    PortLineTexts line2; // Speed2, DataBits2, StopBits2
};
