#pragma once

#include "app/MainForm.h"

// Ports on the machine's devices or on the network, named through ports.ini in
// the program folder.
MainForm::PortFactory realPortFactory(const QString& programFolder);
