#include "app/LargeBlocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace LargeBlocks {

void giveBackWhenFreed() {
#if defined(__GLIBC__)
    // A fixed threshold also stops the heap from raising it by itself.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

} // namespace LargeBlocks
