#include "engine/platform/heap.h"

#include <cstdlib>  // any C library header: it defines __GLIBC__ for the test below
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void setHeapPolicy() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void releaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
