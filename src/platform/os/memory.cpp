#include "platform/os/memory.h"

#include <malloc.h>

namespace quinvo::os {

void RetainFreedMemory() {
  // Large blocks from the heap, not from mappings of their own, and the
  // heap's top given back only past a gigabyte free.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace quinvo::os
