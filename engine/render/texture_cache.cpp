#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

// Two passes reach every texel that linear filtering can mix into a visible one at
// the scales the game draws at.
constexpr int kBleedPasses = 2;

// Images up to this size are prepared in buffers kept from one upload to the next, so a
// sprite drawn for the first time in play allocates nothing here; bigger ones (backdrops,
// made at a scene's start) use buffers of their own and give them back.
constexpr size_t kKeptBufferBytes = 512 * 1024;

struct UploadBuffers {
    Image image;  // the sprite's pixels, edges bled in place
    std::vector<uint8_t> src, argb;
};

// Gives fully transparent pixels next to visible ones the average colour of those
// neighbours. Alpha is left alone, so nothing new becomes visible. `src` is scratch.
void bleedEdges(std::vector<uint8_t>& px, std::vector<uint8_t>& src, int w, int h) {
    for (int pass = 0; pass < kBleedPasses; ++pass) {
        // Pixels filled in this pass carry colour and so feed the next one.
        src.assign(px.begin(), px.end());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = (static_cast<size_t>(y) * w + x) * 4;
                if (src[i + 3] != 0 || (src[i] | src[i + 1] | src[i + 2]) != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t j = (static_cast<size_t>(ny) * w + nx) * 4;
                        if (src[j + 3] == 0 && (src[j] | src[j + 1] | src[j + 2]) == 0) continue;
                        r += src[j];
                        g += src[j + 1];
                        b += src[j + 2];
                        ++n;
                    }
                if (n == 0) continue;
                px[i] = static_cast<uint8_t>(r / n);
                px[i + 1] = static_cast<uint8_t>(g / n);
                px[i + 2] = static_cast<uint8_t>(b / n);
            }
    }
}

}  // namespace

// Entries kept ready: more than the sprites a scene draws.
constexpr size_t kSpareEntries = 512;

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    entries_.reserve(kSpareEntries);
    spare_.fill(entries_, kSpareEntries, [](size_t i) { return uint64_t{i}; });
}

TextureCache::~TextureCache() {
    for (auto& [id, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

namespace {

// A texture of b.image, whose pixels it changes (edges bled).
SDL_Texture* uploadBuffers(SDL_Renderer* renderer, UploadBuffers& b) {
    Image& image = b.image;
    bleedEdges(image.rgba, b.src, image.w, image.h);
    // ARGB8888 is what every SDL renderer holds natively; the software renderer only
    // filters linearly between textures and targets of the same format.
    std::vector<uint8_t>& argb = b.argb;
    argb.resize(image.rgba.size());
    if (SDL_ConvertPixels(image.w, image.h, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.w * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), image.w * 4) != 0)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       image.w, image.h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, argb.data(), image.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// The kept buffers (made with room for the largest image they take) for an image of
// `bytes` bytes, else `own`.
UploadBuffers& buffersFor(size_t bytes, UploadBuffers& own) {
    thread_local UploadBuffers kept = [] {
        UploadBuffers b;
        for (auto* buffer : {&b.image.rgba, &b.src, &b.argb}) buffer->reserve(kKeptBufferBytes);
        return b;
    }();
    return bytes <= kKeptBufferBytes ? kept : own;
}

}  // namespace

SDL_Texture* TextureCache::get(const Sprite& sprite) {
    auto it = entries_.find(sprite.id);
    if (it == entries_.end()) it = spare_.insert(entries_, sprite.id, Entry{});
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (e.texture || e.failed) return e.texture;
    // The pixels go straight into the upload buffers: a sprite that reads them from its
    // source does not keep a copy of its own for the moment it takes to upload them.
    UploadBuffers own;
    UploadBuffers& b = buffersFor(static_cast<size_t>(sprite.pixelWidth()) * sprite.pixelHeight() * 4, own);
    if (!sprite.copyPixels(b.image)) {  // the sprite has said why
        e.failed = true;
        return nullptr;
    }
    e.texture = uploadBuffers(renderer_, b);
    // The texture holds the pixels now; a sprite that can read them again lets them go.
    if (e.texture) sprite.releasePixels();
    if (!e.texture) {
        e.failed = true;
        LogError("sprite '" + sprite.name + "': cannot make its texture: " + SDL_GetError());
    }
    return e.texture;
}

void TextureCache::sweep(uint64_t frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > frames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = spare_.erase(entries_, it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
