#pragma once

#include "app/MainControls.h"
#include "app/WindowState.h"
#include "errorlog/ErrorLog.h"
#include "settings/SettingsFile.h"

class QWidget;
class SerialPort;

// What every area of the window works with: its controls, the two ports, the
// settings file, the error log and the shared state.
struct WindowContext {
    QWidget& form;
    MainControls& ui;
    SerialPort& MSComm1;
    SerialPort& MSComm2;
    const SettingsFile& settings;
    const ErrorLog& log;
    WindowState& state;
    QString programFolder;
};
