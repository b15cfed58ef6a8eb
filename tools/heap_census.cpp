/*
 * Takes over the process's C allocation calls, adds one to a tally chosen by the caller's return
 * address, and forwards each to the C library. refreshLibraries fills the address ranges that
 * count searches; before its first run every call lands in the last slot. Ranges and tallies sit
 * in fixed static arrays, so counting never re-enters malloc.
 */
#include "tools/heap_census.h"

#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

extern "C" {
// glibc's own entry points: calling plain malloc from the replacements below would recurse.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace tools::heap_census {
namespace {

struct Library {
    uintptr_t begin = 0, end = 0;  // of its loaded segments
    char name[48] = {};
};

Library libraries[kLibraries];
int known = 0;  // libraries[0..known) are filled; read by every heap call
uint64_t tally[kLibraries];

void count(void* caller) {
    const auto at = reinterpret_cast<uintptr_t>(caller);
    // Pairs with the release store in addLibrary: a slot below n already has its range and name
    // written.
    const int n = __atomic_load_n(&known, __ATOMIC_ACQUIRE);
    for (int i = 0; i < n; ++i)
        if (at >= libraries[i].begin && at < libraries[i].end) {
            __atomic_fetch_add(&tally[i], 1, __ATOMIC_RELAXED);
            return;
        }
    __atomic_fetch_add(&tally[kLibraries - 1], 1, __ATOMIC_RELAXED);
}

int addLibrary(dl_phdr_info* info, size_t, void*) {
    // A nonzero return ends dl_iterate_phdr. At most 127 of the 128 slots fill, keeping the last
    // for unknown callers.
    if (known >= kLibraries - 1) return 1;
    uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        // With base 0x7000, segments at 0 (size 0x1000) and 0x3000 (size 0x500) give 0x7000 to
        // 0xa500, gap included.
        lo = std::min<uintptr_t>(lo, info->dlpi_addr + ph.p_vaddr);
        hi = std::max<uintptr_t>(hi, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
    }
    if (hi == 0) return 0;
    const char* path = info->dlpi_name;
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    char name[sizeof libraries[0].name];
    // Cut to 47 characters before comparing, so a long name still matches its stored copy.
    std::snprintf(name, sizeof name, "%s", path && *path ? (slash ? slash + 1 : path) : "(program)");
    // A library loaded again, maybe elsewhere, keeps its slot.
    for (int i = 0; i < known; ++i)
        if (std::strcmp(libraries[i].name, name) == 0) {
            libraries[i].begin = lo;
            libraries[i].end = hi;
            return 0;
        }
    Library& l = libraries[known];
    l.begin = lo;
    l.end = hi;
    std::memcpy(l.name, name, sizeof name);
    __atomic_store_n(&known, known + 1, __ATOMIC_RELEASE);
    return 0;
}

}  // namespace

void countCaller(void* caller) { count(caller); }

void refreshLibraries() {
    // A library unloaded since keeps its name and counts, not its range, which another may reuse.
    for (int i = 0; i < known; ++i) libraries[i].begin = libraries[i].end = 0;
    dl_iterate_phdr(addLibrary, nullptr);
    std::snprintf(libraries[kLibraries - 1].name, sizeof libraries[0].name, "(other)");
}

void counts(uint64_t (&into)[kLibraries]) {
    // Slots are read one by one, so totals may straddle allocations made meanwhile by other
    // threads.
    for (int i = 0; i < kLibraries; ++i) into[i] = __atomic_load_n(&tally[i], __ATOMIC_RELAXED);
}

int libraryCount() { return known; }

const char* libraryName(int index) {
    return index >= 0 && index < kLibraries ? libraries[index].name : "";
}

}  // namespace tools::heap_census

using tools::heap_census::count;

extern "C" {

void* malloc(size_t n) {
    // Taken here because inside count it could point back into this wrapper instead of its caller.
    count(__builtin_return_address(0));
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
    count(__builtin_return_address(0));
    return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) {
    count(__builtin_return_address(0));
    return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) {
    count(__builtin_return_address(0));
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
    count(__builtin_return_address(0));
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    count(__builtin_return_address(0));
    void* p = __libc_memalign(align, n);
    // Failure is the return value; *out stays untouched.
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
// Not counted: tallies only grow, and measure allocations rather than live blocks.
void free(void* p) { __libc_free(p); }

}  // extern "C"
