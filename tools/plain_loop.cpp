// A plain SDL2 + Box2D loop, for bench_levels to set the game's drawn frames against:
// a window and renderer made as the game makes them, a Box2D world of `--sprites`
// bodies falling into a box and settling, and each frame its events polled, the world
// stepped once (1/60 s, the game's iterations), the window cleared and every body drawn
// as a turned 64 x 64 sprite, then presented, at the game's pace (60 frames a second).
//
//   bench_plain_loop [--sprites N] [--frames N]     default 40 sprites, 600 frames
//
// The video driver is SDL's choice, or the one the environment names.
#include <SDL.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    constexpr int kWidth = 1280, kHeight = 720, kSprite = 64;
    constexpr float kPixelsPerMetre = 40;
    long sprites = 40, frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sprites") == 0 && i + 1 < argc) {
            sprites = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: bench_plain_loop [--sprites N] [--frames N]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_plain_loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bench_plain_loop: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);

    // One sprite: a shaded disc with a soft edge.
    std::vector<Uint32> pixels(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const float dx = x + 0.5f - kSprite / 2.f, dy = y + 0.5f - kSprite / 2.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(kSprite / 2.f - d, 0.f, 1.f);
            const Uint32 shade = static_cast<Uint32>(160 + 90 * (1 - d / kSprite));
            pixels[y * kSprite + x] = (Uint32(a * 255) << 24) | (shade << 16) | (90u << 8) | 60u;
        }
    SDL_Texture* sprite =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
    SDL_UpdateTexture(sprite, nullptr, pixels.data(), kSprite * 4);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);

    b2World world(b2Vec2(0, -10));
    {
        b2BodyDef def;
        b2Body* ground = world.CreateBody(&def);
        b2EdgeShape edge;
        const float w = kWidth / kPixelsPerMetre, h = kHeight / kPixelsPerMetre;
        const b2Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h * 2}, {0, h * 2}};
        for (int i = 0; i < 3; ++i) {
            edge.SetTwoSided(corners[i == 2 ? 3 : i], corners[i == 2 ? 0 : i + 1]);
            ground->CreateFixture(&edge, 0);
        }
    }
    std::vector<b2Body*> bodies;
    for (long i = 0; i < sprites; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(2.f + float(i % 12) * 2.6f, 3.f + float(i / 12) * 2.2f);
        def.angle = float(i) * 0.37f;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.75f, 0.75f);
        body->CreateFixture(&box, 1);
        bodies.push_back(body);
    }

    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    for (long f = 0; f < frames; ++f) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        world.Step(1.f / 60, 8, 3);
        SDL_SetRenderDrawColor(renderer, 112, 196, 238, 255);
        SDL_RenderClear(renderer);
        for (b2Body* b : bodies) {
            const b2Vec2 p = b->GetPosition();
            const SDL_FRect d{p.x * kPixelsPerMetre - kSprite / 2.f, kHeight - p.y * kPixelsPerMetre - kSprite / 2.f,
                              float(kSprite), float(kSprite)};
            SDL_RenderCopyExF(renderer, sprite, nullptr, &d, -b->GetAngle() * 57.29578, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        const double rest = 1.0 / 60 - double(SDL_GetPerformanceCounter() - last) / frequency;
        if (rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000));
        last = SDL_GetPerformanceCounter();
    }
    SDL_DestroyTexture(sprite);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
