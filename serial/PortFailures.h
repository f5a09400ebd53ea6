#pragma once

// Error numbers a serial port reports. They keep the numbering users of the
// Windows program know from its error log.
namespace PortFailures {

inline constexpr int InvalidPropertyValue = 380; // malformed settings or port number
inline constexpr int InvalidPortNumber = 8002;   // no device stands for this port
inline constexpr int PortAlreadyOpen = 8005;     // change refused while open
inline constexpr int PortNotAvailable = 8010;    // busy or access denied
inline constexpr int PortNotOpen = 8012;         // write to a closed port
inline constexpr int SettingsRefused = 8015;     // the device does not take the line format
inline constexpr int ReadFailed = 8020;          // the device went away while open
inline constexpr int WriteFailed = 8021;         // the device did not take the bytes

} // namespace PortFailures
