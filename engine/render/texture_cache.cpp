#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

// Two passes reach every texel that linear filtering can mix into a visible one at
// the scales the game draws at.
constexpr int kBleedPasses = 2;

// Images up to this size are read into a buffer kept from one upload to the next, so a
// sprite drawn for the first time in play allocates nothing here; bigger ones (backdrops,
// made at a scene's start) are read into a buffer of their own and give it back.
constexpr size_t kKeptBufferBytes = 512 * 1024;
// Rows the edge bleed keeps, wide enough for every image the game paints.
constexpr size_t kKeptRowBytes = 4096 * 4;

// Two rows of an image as they were before a bleed pass: the one above the row being
// filled, and that row itself (the row below is not filled yet, so it is read in place).
struct BleedRows {
    std::vector<uint8_t> above, here;
};

bool clear(const uint8_t* p) {
    return p[3] == 0 && (p[0] | p[1] | p[2]) == 0;
}

// Gives fully transparent pixels next to visible ones the average colour of those
// neighbours, as they were before the pass. Alpha is left alone, so nothing new becomes
// visible.
void bleedEdges(std::vector<uint8_t>& px, BleedRows& rows, int w, int h) {
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int pass = 0; pass < kBleedPasses; ++pass) {
        // Pixels filled in this pass carry colour and so feed the next one.
        rows.here.assign(px.begin(), px.begin() + static_cast<std::ptrdiff_t>(stride));
        for (int y = 0; y < h; ++y) {
            uint8_t* out = px.data() + static_cast<size_t>(y) * stride;
            const uint8_t* neighbours[3] = {y > 0 ? rows.above.data() : nullptr, rows.here.data(),
                                            y + 1 < h ? out + stride : nullptr};
            for (int x = 0; x < w; ++x) {
                if (!clear(rows.here.data() + static_cast<size_t>(x) * 4)) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (const uint8_t* row : neighbours) {
                    if (!row) continue;
                    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
                        const uint8_t* q = row + static_cast<size_t>(nx) * 4;
                        if (clear(q)) continue;
                        r += q[0];
                        g += q[1];
                        b += q[2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                uint8_t* p = out + static_cast<size_t>(x) * 4;
                p[0] = static_cast<uint8_t>(r / n);
                p[1] = static_cast<uint8_t>(g / n);
                p[2] = static_cast<uint8_t>(b / n);
            }
            std::swap(rows.above, rows.here);
            if (y + 1 < h) rows.here.assign(out + stride, out + 2 * stride);
        }
    }
}

// RGBA bytes to ARGB8888 in place (the 32-bit value A R G B in the machine's byte order),
// what every SDL renderer holds natively; the software renderer only filters linearly
// between textures and targets of the same format.
void toArgb(std::vector<uint8_t>& px) {
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const uint32_t v = uint32_t{px[i + 3]} << 24 | uint32_t{px[i]} << 16 | uint32_t{px[i + 1]} << 8 | px[i + 2];
        std::memcpy(&px[i], &v, sizeof v);
    }
}

// A texture of `image`, whose pixels it changes (edges bled, bytes reordered).
SDL_Texture* uploadPixels(SDL_Renderer* renderer, Image& image, bool& opaque) {
    thread_local BleedRows rows = [] {
        BleedRows r;
        r.above.reserve(kKeptRowBytes);
        r.here.reserve(kKeptRowBytes);
        return r;
    }();
    opaque = true;
    for (size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    bleedEdges(image.rgba, rows, image.w, image.h);
    toArgb(image.rgba);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       image.w, image.h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// The kept image buffer (made with room for the largest image it takes) for an image of
// `bytes` bytes, else `own`.
Image& bufferFor(size_t bytes, Image& own) {
    thread_local Image kept = [] {
        Image i;
        i.rgba.reserve(kKeptBufferBytes);
        return i;
    }();
    return bytes <= kKeptBufferBytes ? kept : own;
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

SDL_Texture* TextureCache::get(const Sprite& sprite) { return entry(sprite).texture; }

bool TextureCache::opaque(const Sprite& sprite) {
    const Entry& e = entry(sprite);
    return e.texture && e.opaque;
}

TextureCache::Entry& TextureCache::entry(const Sprite& sprite) {
    auto it = entries_.find(sprite.id);
    if (it == entries_.end()) it = spare_.insert(entries_, sprite.id, Entry{});
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (e.texture || e.failed) return e;
    // The pixels go straight into the upload buffers: a sprite that reads them from its
    // source does not keep a copy of its own for the moment it takes to upload them.
    Image own;
    Image& pixels = bufferFor(static_cast<size_t>(sprite.pixelWidth()) * sprite.pixelHeight() * 4, own);
    if (!sprite.copyPixels(pixels)) {  // the sprite has said why
        e.failed = true;
        return e;
    }
    e.texture = uploadPixels(renderer_, pixels, e.opaque);
    // The texture holds the pixels now; a sprite that can read them again lets them go.
    if (e.texture) sprite.releasePixels();
    if (!e.texture) {
        e.failed = true;
        LogError("sprite '" + sprite.name + "': cannot make its texture: " + SDL_GetError());
    }
    return e;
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
