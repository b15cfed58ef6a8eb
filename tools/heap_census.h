#pragma once
// Every heap call of the process counted by the shared object that made it: the
// program itself, SDL, FreeType, Box2D, the C++ library... For the benchmarks: linked
// into a tool (bench_levels) or a probe preloaded into a program (frame_probe), it
// replaces malloc, calloc, realloc, the aligned forms and operator new, and passes each
// on to the C library's own. operator new counts for the code that called it, not for
// the C++ library. Counting is a few compares and an atomic add; it allocates nothing.
#include <cstddef>
#include <cstdint>

namespace tools::heap_census {

inline constexpr int kLibraries = 128;  // the last slot counts callers outside every one known

// The loaded objects looked up again (new ones are added at the end; indices stay).
// Not from inside a heap call; cheap enough for once a frame.
void refreshLibraries();
// Counts one allocation for the object holding `caller` (a return address): for an
// operator new of a program's own.
void countCaller(void* caller);
// Allocations so far, by library index.
void counts(uint64_t (&into)[kLibraries]);
int libraryCount();
// A library's file name ("(program)" for the executable, "(other)" for the last slot).
const char* libraryName(int index);

}  // namespace tools::heap_census
