// A probe loaded into an SDL2 program with LD_PRELOAD, so bench_levels can measure any
// build of the game, and its plain baselines, the same way from outside. Per frame it
// records:
//  * the main thread's CPU time (user + system), frame to frame. A frame starts where the
//    program starts polling its events again (the first SDL_PollEvent after one that
//    found the queue empty): the game and the baselines poll once a frame;
//  * the draw calls made through SDL's renderer (clears, copies, geometry, fills, lines)
//    and the pixels they fill, in device pixels (a clear: the whole target; a copy: its
//    destination, cut to the target; geometry: its triangles' area), render-target
//    switches (a call that changes the target) and presents;
//  * a hash of every draw call's arguments: a frame whose calls equal the frame before's
//    draws the same picture again (nothing on screen changed); a frame with no draw call
//    and no present redraws nothing;
//  * every heap call (malloc, calloc, realloc, the aligned ones) by the shared object
//    that called it (the program itself, SDL, Box2D, FreeType, the C++ library...).
// The records go to the file named by VELMORA_PROBE_OUT at exit, one line a frame.
// Nothing in the probe allocates while the program runs: its room is mapped at start.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <time.h>

#include <new>

#include "tools/heap_census.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tools;

namespace {

constexpr size_t kFrames = 1 << 16;

struct Frame {
    double cpu = 0;  // seconds of the main thread's CPU
    uint32_t drawCalls = 0, texturedQuads = 0, targetSwitches = 0, presents = 0;
    double pixels = 0;
    uint64_t hash = 0;
    uint32_t allocations[heap_census::kLibraries] = {};
};

struct Probe {
    Frame* frames = nullptr;
    size_t count = 0;  // frames begun
    uint64_t heapAtStart[heap_census::kLibraries] = {};
    bool polledEmpty = true;
    double frameStart = 0;
    SDL_Texture* target = nullptr;
    bool ready = false;
    char rendererName[32] = "none";
};

Probe probe;
bool inProbe = false;  // while the probe itself prints

double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Frame* current() { return probe.ready && probe.count > 0 ? &probe.frames[probe.count - 1] : nullptr; }

void mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

// The heap calls since the frame began, by library.
void endFrame(Frame& f) {
    uint64_t now[heap_census::kLibraries];
    heap_census::counts(now);
    for (int i = 0; i < heap_census::kLibraries; ++i) f.allocations[i] = uint32_t(now[i] - probe.heapAtStart[i]);
}

void beginFrame() {
    const double now = threadCpu();
    if (Frame* f = current()) {
        f->cpu = now - probe.frameStart;
        endFrame(*f);
    }
    if (probe.count >= kFrames) return;
    heap_census::refreshLibraries();
    probe.frames[probe.count++] = Frame{};
    heap_census::counts(probe.heapAtStart);
    probe.frameStart = threadCpu();
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Device pixels of the current target, and its render scale.
void targetSize(SDL_Renderer* r, double& w, double& h, double& sx, double& sy) {
    int iw = 0, ih = 0;
    SDL_GetRendererOutputSize(r, &iw, &ih);
    float fx = 1, fy = 1;
    SDL_RenderGetScale(r, &fx, &fy);
    w = iw, h = ih, sx = fx, sy = fy;
}

// VELMORA_PROBE_TRACE=N: frame N's draw calls, one a line on stderr (to see what a frame does).
long traceFrame = -1;

void drawCall(const void* args, size_t n, double pixels, uint32_t quads = 0, const char* what = "") {
    Frame* f = current();
    if (!f) return;
    if (long(probe.count) == traceFrame) {
        inProbe = true;
        std::fprintf(stderr, "probe: %-20s %10.0f px %3u quads\n", what, pixels, quads);
        inProbe = false;
    }
    ++f->drawCalls;
    f->pixels += pixels;
    f->texturedQuads += quads;
    mix(f->hash, args, n);
}

double rectPixels(SDL_Renderer* r, double x, double y, double w, double h) {
    double tw, th, sx, sy;
    targetSize(r, tw, th, sx, sy);
    double x0 = std::max(0.0, x * sx), y0 = std::max(0.0, y * sy);
    double x1 = std::min(tw, (x + w) * sx), y1 = std::min(th, (y + h) * sy);
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

double wholeTarget(SDL_Renderer* r) {
    double tw, th, sx, sy;
    targetSize(r, tw, th, sx, sy);
    return tw * th;
}

// Colour modulation and blending are part of what a copy draws.
void mixTextureState(SDL_Texture* t, uint64_t& h) {
    Uint8 c[4] = {};
    SDL_GetTextureColorMod(t, &c[0], &c[1], &c[2]);
    SDL_GetTextureAlphaMod(t, &c[3]);
    mix(h, c, sizeof c);
}

double triangleArea(const float* a, const float* b, const float* c) {
    return std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) * 0.5;
}

}  // namespace

extern "C" {

}  // extern "C"

// operator new too, so an allocation counts for the code that asked for it and not for
// the C++ library that passes it on to malloc.
void* operator new(size_t n) {
    heap_census::countCaller(__builtin_return_address(0));
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    heap_census::countCaller(__builtin_return_address(0));
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    heap_census::countCaller(__builtin_return_address(0));
    return __libc_malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    heap_census::countCaller(__builtin_return_address(0));
    return __libc_malloc(n ? n : 1);
}
void* operator new(size_t n, std::align_val_t a) {
    heap_census::countCaller(__builtin_return_address(0));
    if (void* p = __libc_memalign(size_t(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }

namespace {

// A turned copy, in int or float rectangles: what it draws goes into the frame's hash,
// its pixels into the frame's fill (a turned rectangle's area, at most the target).
template <class Rect, class Point>
void turnedCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const Rect* dst, double angle,
                const Point* centre, SDL_RendererFlip flip, const char* what) {
    if (Frame* f = current()) {
        mix(f->hash, &t, sizeof t);
        mixTextureState(t, f->hash);
        if (src) mix(f->hash, src, sizeof *src);
        mix(f->hash, &angle, sizeof angle);
        if (centre) mix(f->hash, centre, sizeof *centre);
        mix(f->hash, &flip, sizeof flip);
    }
    Rect d{0, 0, 0, 0};
    if (dst) d = *dst;
    double tw, th, sx, sy;
    targetSize(r, tw, th, sx, sy);
    drawCall(&d, sizeof d, dst ? std::min(double(d.w) * d.h * sx * sy, tw * th) : tw * th, 1, what);
}

}  // namespace

extern "C" {

// --- frames --------------------------------------------------------------------------------

int SDL_PollEvent(SDL_Event* e) {
    static auto next = real<int (*)(SDL_Event*)>("SDL_PollEvent");
    if (probe.ready && probe.polledEmpty) beginFrame();
    const int got = next(e);
    probe.polledEmpty = got == 0;
    return got;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* w, int index, Uint32 flags) {
    static auto next = real<SDL_Renderer* (*)(SDL_Window*, int, Uint32)>("SDL_CreateRenderer");
    SDL_Renderer* r = next(w, index, flags);
    SDL_RendererInfo info{};
    if (r && SDL_GetRendererInfo(r, &info) == 0) std::snprintf(probe.rendererName, sizeof probe.rendererName, "%s", info.name);
    return r;
}

int SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
    static auto next = real<int (*)(SDL_Renderer*, SDL_Texture*)>("SDL_SetRenderTarget");
    if (Frame* f = current(); f && t != probe.target) ++f->targetSwitches;
    if (long(probe.count) == traceFrame) std::fprintf(stderr, "probe: target %s\n", t ? "texture" : "window");
    probe.target = t;
    return next(r, t);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static auto next = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    if (Frame* f = current()) ++f->presents;
    if (long(probe.count) == traceFrame) std::fprintf(stderr, "probe: present\n");
    next(r);
}

// --- draw calls ----------------------------------------------------------------------------

int SDL_RenderClear(SDL_Renderer* r) {
    static auto next = real<int (*)(SDL_Renderer*)>("SDL_RenderClear");
    Uint8 c[4] = {};
    SDL_GetRenderDrawColor(r, &c[0], &c[1], &c[2], &c[3]);
    drawCall(c, sizeof c, wholeTarget(r), 0, "clear");
    return next(r);
}

int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    static auto next = real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>("SDL_RenderCopy");
    if (Frame* f = current()) {
        mix(f->hash, &t, sizeof t);
        mixTextureState(t, f->hash);
        if (src) mix(f->hash, src, sizeof *src);
    }
    SDL_Rect d{0, 0, 0, 0};
    if (dst) d = *dst;
    drawCall(&d, sizeof d, dst ? rectPixels(r, d.x, d.y, d.w, d.h) : wholeTarget(r), 1, "copy");
    return next(r, t, src, dst);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    static auto next =
        real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*)>("SDL_RenderCopyF");
    if (Frame* f = current()) {
        mix(f->hash, &t, sizeof t);
        mixTextureState(t, f->hash);
        if (src) mix(f->hash, src, sizeof *src);
    }
    SDL_FRect d{0, 0, 0, 0};
    if (dst) d = *dst;
    drawCall(&d, sizeof d, dst ? rectPixels(r, d.x, d.y, d.w, d.h) : wholeTarget(r), 1, "copyF");
    return next(r, t, src, dst);
}

int SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst, double angle,
                     const SDL_Point* centre, SDL_RendererFlip flip) {
    static auto next = real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*, double,
                                    const SDL_Point*, SDL_RendererFlip)>("SDL_RenderCopyEx");
    turnedCopy(r, t, src, dst, angle, centre, flip, "copyEx");
    return next(r, t, src, dst, angle, centre, flip);
}

int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                      const SDL_FPoint* centre, SDL_RendererFlip flip) {
    static auto next = real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                                    const SDL_FPoint*, SDL_RendererFlip)>("SDL_RenderCopyExF");
    turnedCopy(r, t, src, dst, angle, centre, flip, "copyExF");
    return next(r, t, src, dst, angle, centre, flip);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    static auto next =
        real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>("SDL_RenderGeometry");
    double area = 0;
    int triangles = 0;
    if (Frame* f = current()) {
        mix(f->hash, &t, sizeof t);
        if (t) mixTextureState(t, f->hash);
        mix(f->hash, v, sizeof *v * size_t(std::max(nv, 0)));
        if (idx) mix(f->hash, idx, sizeof *idx * size_t(std::max(ni, 0)));
        double tw, th, sx, sy;
        targetSize(r, tw, th, sx, sy);
        const int n = idx ? ni : nv;
        for (int i = 0; i + 2 < n; i += 3) {
            const int a = idx ? idx[i] : i, b = idx ? idx[i + 1] : i + 1, c = idx ? idx[i + 2] : i + 2;
            if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
            area += triangleArea(&v[a].position.x, &v[b].position.x, &v[c].position.x) * sx * sy;
            ++triangles;
        }
    }
    drawCall(nullptr, 0, area, t ? uint32_t(triangles / 2) : 0, "geometry");
    return next(r, t, v, nv, idx, ni);
}

int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    static auto next = real<int (*)(SDL_Renderer*, const SDL_FRect*)>("SDL_RenderFillRectF");
    SDL_FRect d{0, 0, 0, 0};
    if (rect) d = *rect;
    drawCall(&d, sizeof d, rect ? rectPixels(r, d.x, d.y, d.w, d.h) : wholeTarget(r), 0, "fillRectF");
    return next(r, rect);
}

int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    static auto next = real<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderFillRect");
    SDL_Rect d{0, 0, 0, 0};
    if (rect) d = *rect;
    drawCall(&d, sizeof d, rect ? rectPixels(r, d.x, d.y, d.w, d.h) : wholeTarget(r), 0, "fillRect");
    return next(r, rect);
}

int SDL_RenderDrawLineF(SDL_Renderer* r, float x1, float y1, float x2, float y2) {
    static auto next = real<int (*)(SDL_Renderer*, float, float, float, float)>("SDL_RenderDrawLineF");
    const float p[4] = {x1, y1, x2, y2};
    drawCall(p, sizeof p, std::hypot(x2 - x1, y2 - y1), 0, "lineF");
    return next(r, x1, y1, x2, y2);
}

}  // extern "C"

namespace {

// The records, written once the program is done (the probe may allocate then).
void writeRecords() {
    if (Frame* f = current(); f && f->cpu == 0) {
        f->cpu = threadCpu() - probe.frameStart;
        endFrame(*f);
    }
    const char* out = std::getenv("VELMORA_PROBE_OUT");
    if (!out || !probe.ready) return;
    probe.ready = false;
    FILE* file = std::fopen(out, "w");
    if (!file) return;
    std::fprintf(file, "renderer %s\nlibraries", probe.rendererName);
    for (int i = 0; i < heap_census::kLibraries; ++i)
        std::fprintf(file, " %s", *heap_census::libraryName(i) ? heap_census::libraryName(i) : "-");
    std::fprintf(file, "\n");
    for (size_t i = 0; i < probe.count; ++i) {
        const Frame& f = probe.frames[i];
        std::fprintf(file, "%.9f %u %u %u %u %.0f %016llx", f.cpu, f.drawCalls, f.texturedQuads, f.targetSwitches,
                     f.presents, f.pixels, static_cast<unsigned long long>(f.hash));
        for (uint32_t a : f.allocations) std::fprintf(file, " %u", a);
        std::fprintf(file, "\n");
    }
    std::fclose(file);
}

__attribute__((constructor)) void startProbe() {
    void* room = mmap(nullptr, sizeof(Frame) * kFrames, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) return;
    probe.frames = static_cast<Frame*>(room);
    if (const char* t = std::getenv("VELMORA_PROBE_TRACE")) traceFrame = std::strtol(t, nullptr, 10);
    probe.ready = true;
    std::atexit(writeRecords);
}

}  // namespace
