#pragma once

// Error numbers of the failures that are not a port's own. They keep the
// numbering users of the Windows program know from its error log.
namespace RuntimeFailures {

inline constexpr int InvalidArgument = 5; // invalid procedure call or argument
inline constexpr int Overflow = 6;        // a value longer than its room
inline constexpr int OutOfMemory = 7;
inline constexpr int TypeMismatch = 13; // text that is not the number it should be

} // namespace RuntimeFailures
