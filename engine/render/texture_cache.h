#pragma once
// GPU textures of sprites for one SDL renderer, made on first use. A texture that has
// not been drawn for a while (a sprite replaced under its name, art of a scene left
// behind) is freed by sweep() and made again should it be drawn later.
//
// Uploads bleed the colour of every visible edge pixel into its fully transparent
// neighbours (alpha stays 0): linear filtering then blends edges with the sprite's own
// colour instead of the black that transparent pixels carry, so scaled sprites get no
// dark fringe. (Premultiplied alpha would do the same, but SDL's software renderer,
// which headless runs use, has no premultiplied blend mode.) A sprite's pixels are read
// (from memory or straight from its cache file) into upload buffers kept for images up
// to 512 KiB, and entries come from a kept pool, so a sprite drawn for the first time
// in play allocates nothing of ours.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/node_pool.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct Sprite;

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr when SDL cannot make the texture (logged once per sprite).
    SDL_Texture* get(const Sprite& sprite);
    // Every pixel of the sprite's texture is opaque (made first if need be; false when
    // there is none).
    bool opaque(const Sprite& sprite);
    // Frees textures not drawn during the last `frames` calls of nextFrame().
    void sweep(uint64_t frames);
    void nextFrame() { ++frame_; }
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        bool failed = false;
        bool opaque = false;
    };
    using Entries = std::unordered_map<uint64_t, Entry>;
    Entry& entry(const Sprite& sprite);

    SDL_Renderer* renderer_;
    Entries entries_;
    // Entry nodes made with the cache and given back by sweep(): a sprite drawn for the
    // first time takes one instead of allocating.
    NodePool<Entries> spare_;
    uint64_t frame_ = 0;
};

}  // namespace engine
