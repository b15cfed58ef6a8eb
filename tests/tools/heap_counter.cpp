/*
 * Takes over the C allocator's entry points, or hooks into AddressSanitizer, so that each heap
 * call passes through counted(). There the calling thread's flag picks the pair of atomic counters
 * to raise. On the marked thread a free also crosses its block off a fixed hash table, and an
 * allocation made while recording is noted in it. A frame goes startFrame, record(true), the work,
 * record(false), then optionally forgetFrame to drop what it noted. The bookkeeping runs inside
 * malloc itself, so it lives in static arrays and writes straight to file descriptor 2.
 */
#include "tests/tools/heap_counter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. The test is nested
// because a preprocessor without __has_feature could not parse the call on the same line.
#define HEAP_COUNTER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_COUNTER_ASAN 1
#endif
#endif

namespace heap_counter {
namespace {

std::atomic<uint64_t> g_mainAllocations{0}, g_mainFrees{0}, g_otherAllocations{0}, g_otherFrees{0};
std::atomic<bool> g_trace{false};
// Initial-exec TLS of the program itself: reading it never allocates.
thread_local bool t_main = false;
// Set around backtrace(), which may itself allocate on first use. Without it that allocation would
// come back through counted() and recurse.
thread_local bool t_inTrace = false;

// Formats by hand because stdio could allocate. The address takes 16 digits and a newline, so
// `before` may hold at most 47 characters; the longest used here has 39.
void writeAddress(const char* before, uintptr_t p) {
    char line[64];
    int n = 0;
    for (const char* c = before; *c; ++c) line[n++] = *c;
    for (int shift = 60; shift >= 0; shift -= 4) line[n++] = "0123456789abcdef"[(p >> shift) & 15];
    line[n++] = '\n';
    (void)!write(2, line, size_t(n));
}

void trace(const volatile void* block) {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    writeAddress("--- heap allocation on the main thread ", reinterpret_cast<uintptr_t>(block));
    // Writes to the descriptor directly; backtrace_symbols would return its strings in a malloc'ed
    // block.
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}

// Open addressing over a fixed table (twice the room), touched by the main thread only.
constexpr size_t kSlots = 2 * kTrackedRoom;
constexpr uintptr_t kEmpty = 0, kGone = 1;
uintptr_t g_slots[kSlots];
// g_used counts slots that are not kEmpty, tombstones included, so it can exceed g_live. note()
// stops at kTrackedRoom, half the table, which guarantees each probe an empty slot to end on.
size_t g_live = 0, g_freedWhileRecording = 0, g_overflowed = 0, g_used = 0;
bool g_recording = false;

// The shift drops the four bits that alignment leaves zero. The mask works as a modulo only while
// kSlots is a power of two.
size_t slotOf(uintptr_t p) { return size_t((p >> 4) * 0x9E3779B97F4A7C15ull) & (kSlots - 1); }

uintptr_t g_frameLog[kTrackedRoom];
size_t g_frameLogSize = 0;

// The text of the library whose blocks are told apart (followLibrary), and a flag in a
// slot's low bits (blocks are 16-byte aligned) for a block it allocated.
uintptr_t g_libraryLow = 0, g_libraryHigh = 0;
constexpr uintptr_t kFromLibrary = 8, kFlags = 15;
size_t g_liveFromLibrary = 0;

// Walks up to 12 return addresses of the current stack and looks for one in the followed text
// range. An unset range (high of 0) answers false before the costly backtrace.
bool calledFromLibrary() {
    if (g_libraryHigh == 0 || t_inTrace) return false;
    t_inTrace = true;
    void* frames[12];
    const int n = backtrace(frames, 12);
    t_inTrace = false;
    for (int i = 0; i < n; ++i) {
        const auto a = reinterpret_cast<uintptr_t>(frames[i]);
        if (a >= g_libraryLow && a < g_libraryHigh) return true;
    }
    return false;
}

void note(const volatile void* block) {
    const auto p = reinterpret_cast<uintptr_t>(block);
    if (p <= kGone) return;
    if (g_used >= kTrackedRoom || g_frameLogSize >= kTrackedRoom) {
        ++g_overflowed;
        return;
    }
    // The log keeps the plain address, without the library flag, so forgetFrame can find the block
    // again without scanning the table.
    g_frameLog[g_frameLogSize++] = p;
    size_t i = slotOf(p);
    while (g_slots[i] > kGone) i = (i + 1) & (kSlots - 1);
    // Reusing a tombstone leaves g_used alone, since that slot was counted when it was first
    // filled.
    if (g_slots[i] == kEmpty) ++g_used;
    const bool library = calledFromLibrary();
    // A block at 0x5040 from the library is stored as 0x5048; masking with ~kFlags gives 0x5040
    // back.
    g_slots[i] = p | (library ? kFromLibrary : 0);
    ++g_live;
    g_liveFromLibrary += library;
}

// False when the block was not noted.
bool crossOff(const volatile void* block, bool counts = true) {
    const auto p = reinterpret_cast<uintptr_t>(block);
    if (g_live == 0 || p <= kGone) return false;
    // Probing passes over kGone and stops only at kEmpty, as the block may have been placed beyond
    // a slot that was vacated later.
    for (size_t i = slotOf(p); g_slots[i] != kEmpty; i = (i + 1) & (kSlots - 1))
        if (g_slots[i] > kGone && (g_slots[i] & ~kFlags) == p) {
            g_liveFromLibrary -= (g_slots[i] & kFromLibrary) != 0;
            // Writing kEmpty here would cut the probe chain and hide blocks stored further along
            // it.
            g_slots[i] = kGone;
            --g_live;
            if (g_recording && counts) {
                ++g_freedWhileRecording;
                if (g_trace.load(std::memory_order_relaxed)) writeAddress("freed in the frame ", p);
            }
            return true;
        }
    return false;
}

void counted(bool allocation, const volatile void* block) {
    if (t_main) {
        (allocation ? g_mainAllocations : g_mainFrees).fetch_add(1, std::memory_order_relaxed);
        if (allocation && g_trace.load(std::memory_order_relaxed)) trace(block);
        // Done whether or not recording is on, so blocks noted in one frame are still crossed off
        // when they are freed much later.
        if (!allocation) crossOff(block);
        else if (g_recording && block) note(block);
    } else {
        (allocation ? g_otherAllocations : g_otherFrees).fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace

void record(bool on) { g_recording = on; }
size_t trackedLive() { return g_live; }
size_t trackedFreedWhileRecording() { return g_freedWhileRecording; }
size_t overflowed() { return g_overflowed; }
void forgetTracked() {
    for (uintptr_t& slot : g_slots) slot = kEmpty;
    g_live = g_freedWhileRecording = g_overflowed = g_used = g_frameLogSize = g_liveFromLibrary = 0;
}
void printTracked() {
    for (uintptr_t slot : g_slots)
        if (slot > kGone) writeAddress((slot & kFromLibrary) ? "held by the library " : "held ", slot & ~kFlags);
}

size_t trackedLiveFromLibrary() { return g_liveFromLibrary; }

void followLibrary(const void* anyCodeInIt) {
    Dl_info info{};
    // On failure the range set by an earlier call stays in force.
    if (!dladdr(anyCodeInIt, &info) || !info.dli_fbase) return;
    struct Find {
        const void* base;
        uintptr_t low = 0, high = 0;
    } find{info.dli_fbase};
    dl_iterate_phdr(
        [](dl_phdr_info* lib, size_t, void* data) {
            auto* f = static_cast<Find*>(data);
            if (reinterpret_cast<const void*>(lib->dlpi_addr) != f->base &&
                !(lib->dlpi_phnum > 0 && reinterpret_cast<const void*>(lib->dlpi_addr + lib->dlpi_phdr[0].p_vaddr) == f->base))
                return 0;
            for (int i = 0; i < lib->dlpi_phnum; ++i) {
                const auto& ph = lib->dlpi_phdr[i];
                // Takes the first executable segment; returning 1 ends the walk over the loaded
                // objects, 0 moves on to the next.
                if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
                f->low = lib->dlpi_addr + ph.p_vaddr;
                f->high = f->low + ph.p_memsz;
                return 1;
            }
            return 0;
        },
        &find);
    g_libraryLow = find.low;
    g_libraryHigh = find.high;
}
void startFrame() { g_frameLogSize = 0; }
void forgetFrame() {
    // Passing false keeps these removals out of g_freedWhileRecording. A logged block that was
    // already freed is simply not found.
    for (size_t i = 0; i < g_frameLogSize; ++i) crossOff(reinterpret_cast<const void*>(g_frameLog[i]), false);
    g_frameLogSize = 0;
    // Tombstones only: start the table afresh.
    if (g_live == 0 && g_used > 0) {
        // Allowed only with no live block, as wiping would lose it. Otherwise tombstones would
        // pile up over many frames until note() reached its limit and counted overflows.
        for (uintptr_t& slot : g_slots) slot = kEmpty;
        g_used = 0;
    }
}

void markMainThread() { t_main = true; }
Counts mainThread() { return {g_mainAllocations.load(), g_mainFrees.load()}; }
Counts otherThreads() { return {g_otherAllocations.load(), g_otherFrees.load()}; }
void traceMainThread(bool on) { g_trace = on; }

}  // namespace heap_counter

#ifdef HEAP_COUNTER_ASAN
// The sanitizer owns malloc; it calls these for every block it hands out or takes back.
#include <sanitizer/allocator_interface.h>

namespace {
void onMalloc(const volatile void* p, size_t) { heap_counter::counted(true, p); }
void onFree(const volatile void* p) { heap_counter::counted(false, p); }
// The constructor of the global installs the hooks during static initialization, before main runs.
struct InstallHooks {
    InstallHooks() { __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree); }
} g_installHooks;
}  // namespace

#else
// The C allocator's entry points, counted and passed on to glibc's own.
extern "C" {
// glibc's internal names for the same functions; calling malloc from the malloc below would
// recurse without end.
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);

void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    heap_counter::counted(true, p);
    return p;
}
void free(void* p) {
    if (!p) return;
    heap_counter::counted(false, p);
    __libc_free(p);
}
void* calloc(size_t n, size_t size) {
    void* p = __libc_calloc(n, size);
    heap_counter::counted(true, p);
    return p;
}
void* realloc(void* p, size_t size) {
    // Even a resize in place counts as a free and an allocation. A noted block that grows while
    // recording therefore shows up as freed within the frame.
    if (p) heap_counter::counted(false, p);
    void* q = __libc_realloc(p, size);
    if (q) heap_counter::counted(true, q);
    return q;
}
void* memalign(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    heap_counter::counted(true, p);
    return p;
}
// Goes through memalign above, which does the counting; counting here too would record the block
// twice.
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
    // Errors are returned, not put in errno, and *out stays untouched. An alignment of 24 fails
    // because 24 & 23 is 16; 32 passes because 32 & 31 is 0.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) {
    void* p = __libc_valloc(size);
    heap_counter::counted(true, p);
    return p;
}
void* pvalloc(size_t size) {
    void* p = __libc_pvalloc(size);
    heap_counter::counted(true, p);
    return p;
}
}
#endif
