// The smallest SDL2 program that starts the way the game does, for bench_levels to
// measure the game's start-up time and memory against: the same drivers and hints, a
// 1280 x 720 canvas texture drawn into and shown, and (in the window) the sound device
// opened with the game's format. Nothing else: no art, no sound, no scene.
//
//   bench_bare_sdl [--headless] [--frames N]      default 1 frame
//
// It exits after its last frame, as `velmora --frames N` does.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

}  // namespace

int main(int argc, char** argv) {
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
    if (headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_AudioDeviceID audio = 0;
    if (headless) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    } else {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window)
            renderer = SDL_CreateRenderer(window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
        if (window && !renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (renderer) SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
        // The game's sound format; no device is no failure, as in the game.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = 44100;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = 1024;
            audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        }
    }
    SDL_Texture* canvas =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight)
                 : nullptr;
    if (!canvas) {
        std::fprintf(stderr, "bench_bare_sdl: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    for (long f = 0; f < frames; ++f) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_SetRenderTarget(renderer, canvas);
        SDL_SetRenderDrawColor(renderer, 112, 196, 238, 255);
        SDL_RenderClear(renderer);
        if (!headless) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    if (audio) SDL_CloseAudioDevice(audio);
    SDL_DestroyTexture(canvas);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
