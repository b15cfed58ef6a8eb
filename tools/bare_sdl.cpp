// The plainest SDL2 program that shows frames, for bench_levels to measure the game's
// start-up time and memory against: a window and its renderer (the game's flags and
// scale hint), each frame its events polled, the window cleared and presented. Nothing
// else: no sound device, no canvas texture, no art.
//
//   bench_bare_sdl [--headless] [--frames N]      default 1 frame
//
// Headless it draws into SDL's offscreen driver with the software renderer, as the game
// does. It exits after its last frame, as `velmora --frames N` does; over several
// frames it keeps the game's pace (60 a second) in the window.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    constexpr int kWidth = 1280, kHeight = 720;
    bool headless = false;
    long frames = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: bench_bare_sdl [--headless] [--frames N]\n");
            return 2;
        }
    }
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer) SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    }
    if (!renderer) {
        std::fprintf(stderr, "bench_bare_sdl: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    for (long f = 0; f < frames; ++f) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_SetRenderDrawColor(renderer, 112, 196, 238, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (!headless && frames > 1) {
            const double rest = 1.0 / 60 - double(SDL_GetPerformanceCounter() - last) / frequency;
            if (rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000));
            last = SDL_GetPerformanceCounter();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
