#pragma once
// The C library's heap, set for a game that makes big short-lived buffers at start-up
// (painters' canvases, masks of several MiB, on several threads at once) and then keeps
// only the finished pixels.
//
// Without this, glibc raises its mmap threshold each time a big mapped buffer is freed,
// so later canvases come from the painting threads' arenas and stay resident after they
// are freed (+10 to 20 MiB for the rest of the run). Elsewhere (the browser's allocator)
// both calls do nothing.
namespace engine {

// A fixed mmap threshold: every buffer of 128 KiB or more is its own mapping, given back
// to the system when freed. Call once, first thing, before any thread starts.
void setHeapPolicy();

// Gives the free pages of every arena back to the system: after start-up's work, which
// leaves holes behind in the heaps of threads that are gone.
void releaseFreeHeap();

}  // namespace engine
