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
