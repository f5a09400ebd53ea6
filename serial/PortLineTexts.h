#pragma once

#include "serial/LineSettings.h"

#include <QString>

// The texts that make up one port's settings string, and the port's flow
// control.
struct PortLineTexts {
    QString Speed;
    QString DataBits;
    QString StopBits;
    // Set from the port's options dialog; the defaults keep the window's own
    // format.
    QString FreeSpeed; // empty: the speed option's speed is used
    QChar Parity = u'N';
    LineSettings::FlowControl Flow = LineSettings::FlowControl::None;

    QString speedInUse() const { return FreeSpeed.isEmpty() ? Speed : FreeSpeed; }

    // "speed,parity,bits,stop", e.g. "9600,N,8,1".
    QString settingsString() const {
        return speedInUse() + QLatin1Char(',') + Parity + QLatin1Char(',') + DataBits +
               QLatin1Char(',') + StopBits;
    }
};
