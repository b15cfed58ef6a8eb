#pragma once
// The C library's heap, set for a game whose start-up paints on several threads at once
// (when no cache holds the art): canvases and masks of several MiB that are freed again,
// and the finished pixels, which are kept.
//
// Left to itself, glibc gives each painting thread an arena of its own, and raises its
// mmap threshold each time a big mapped buffer is freed, so later canvases come from
// those arenas too: the kept pixels end up scattered over eight arenas between holes
// that cannot be given back. One arena and a fixed threshold (every buffer of 128 KiB or
// more its own mapping, returned when freed) keep the heap to what is used. Measured,
// peak RSS of a level after painting: 69 MiB as glibc has it, 50 with one arena, 48 with
// the fixed threshold, 44 with both, at the same painting time (malloc_trim afterwards
// bought nothing more). Elsewhere (the browser's allocator, no threads) this does nothing.
namespace engine {

// Call once, first thing, before any thread starts.
void setHeapPolicy();

}  // namespace engine
