#pragma once
// The C library's heap, set for a game whose start-up paints on several threads at once
// (when no cache holds the art): canvases and masks of several MiB that are freed again,
// and the finished pixels, which are kept.
//
// Left to itself, glibc gives each painting thread an arena of its own; the kept pixels
// then end up scattered over eight arenas between holes that cannot be given back. One
// arena for the process keeps the heap to what is used. Measured, peak RSS of a level
// after painting: 69 MiB as glibc has it, 50 with one arena, at the same painting time.
// (A fixed mmap threshold of 128 KiB as well brought 44 MiB but cost a fresh mapping,
// page faults and zeroing for every canvas: +60 ms of a first start on a busy machine;
// malloc_trim then bought nothing, as the painted pixels were still held; once they are
// let go, releaseFreeHeap below gives their pages back.) Elsewhere (the browser's
// allocator, no threads) this does nothing.
namespace engine {

// Call once, first thing, before any thread starts.
void setHeapPolicy();

// Gives the pages of freed memory inside the heap back to the system, after a large part
// of it was let go (the painted art once it is in the cache). A process forked later then
// copies only what is in use.
void releaseFreeHeap();

}  // namespace engine
