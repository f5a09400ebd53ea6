#pragma once

#include "app/MainForm.h"

// Ports on the machine's devices, named through ports.ini in the program folder.
MainForm::PortFactory realPortFactory(const QString& programFolder);
