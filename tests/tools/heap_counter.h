#pragma once
// Counts every heap call of the process: malloc, calloc, realloc, the aligned forms and
// free, made by our code or by any library (operator new reaches malloc too). The
// program that links heap_counter.cpp takes over the C allocator's entry points (built
// with AddressSanitizer, it asks the sanitizer's allocator hooks instead), so nothing
// escapes: SDL's, FreeType's and the C++ library's calls count like ours.
//
// Calls are counted per thread kind: the thread that first asked (the frame loop's) and
// all others together (the save writer, the job threads), so a test can hold the frame
// loop to a figure while the background work a frame hands over runs beside it.
#include <cstddef>
#include <cstdint>

namespace heap_counter {

struct Counts {
    uint64_t allocations = 0;  // blocks handed out: malloc, calloc, realloc, aligned forms
    uint64_t frees = 0;        // blocks given back (realloc of a block counts one of each)
    Counts operator-(const Counts& o) const { return {allocations - o.allocations, frees - o.frees}; }
};

// Makes the calling thread the counted "main" thread; call once before counting.
void markMainThread();
// Heap calls made on the main thread, and on every other thread, since the start.
Counts mainThread();
Counts otherThreads();

// While on, every allocation on the main thread prints a short backtrace to stderr
// (for finding a source; off by default).
void traceMainThread(bool on);

// Blocks kept track of: while recording, every block the main thread allocates is
// noted (in fixed room: noting allocates nothing), and a noted block the main thread
// frees is crossed off, so a test can ask which of them are still held. Room for
// kTrackedRoom blocks; more are counted in overflowed().
constexpr size_t kTrackedRoom = 1 << 16;
void record(bool on);
// Noted blocks not yet freed; noted blocks freed while recording was on.
size_t trackedLive();
size_t trackedFreedWhileRecording();
size_t overflowed();
// Forgets every noted block.
void forgetTracked();
// Marks the start of a frame; forgetFrame then forgets the blocks noted since (those a
// test does not follow), as if they had never been noted.
void startFrame();
void forgetFrame();
// Tells apart the blocks allocated with code of the shared library that holds
// `anyCodeInIt` on the call stack; of the noted blocks still held, those.
void followLibrary(const void* anyCodeInIt);
size_t trackedLiveFromLibrary();
// Prints the noted blocks still held to stderr, one address a line (with tracing, the
// allocation's backtrace carries the same address).
void printTracked();

}  // namespace heap_counter
