#pragma once

// Returns after tenths / 10 seconds, letting pending window events run
// meanwhile. Measured on a monotonic clock, so a change of the wall clock or
// midnight passing during the wait does not matter.
void Sleep(int tenths);
