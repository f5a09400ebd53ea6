#pragma once

#include <QtGlobal>

// The output speed a serial device runs at, read back from its driver after
// the line was set: an adapter may round or ignore a speed it cannot make.
namespace DeviceSpeed {

// In baud; 0 when the driver cannot tell (or on systems without a way to ask).
qint32 read(qintptr handle);

} // namespace DeviceSpeed
