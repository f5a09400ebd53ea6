#pragma once

#include <QString>

#include <optional>

// The silence that ends a frame on a line framed as Modbus RTU frames: 3.5
// character times at the line's speed and format (start bit, data bits,
// parity bit, stop bits), and 1.75 ms at any speed above 19200 baud, where
// the character time would be too short for the devices to keep. In whole
// milliseconds, rounded up, since the packet timer counts milliseconds.
// Nothing for a settings string "speed,parity,data bits,stop bits" that is
// not one.
std::optional<int> characterSilenceMs(const QString& settings);
