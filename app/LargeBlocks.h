#pragma once

// Memory blocks of this size and more are taken from the system on their own
// and given back as soon as they are freed. A flood on port 2 makes packets of
// megabytes, one after the other; from the common heap, whose threshold for
// such blocks grows with every large block freed, the freed packets would stay
// in the process and add up.
namespace LargeBlocks {

constexpr int kOwnMappingBytes = 512 * 1024;

// Call once, before anything large is allocated.
void giveBackWhenFreed();

} // namespace LargeBlocks
