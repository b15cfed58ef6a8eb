/*
 * Checks, stores and hands out sprites by name, and reads their pixels when they are wanted. Both
 * ways of adding a sprite run the same checks and end in make(), which fills in the object before
 * the library points at it. After that only the pixel buffer changes here, and loading, copying
 * and releasing it all take that sprite's mutex. An empty buffer on a sprite with a source means
 * not loaded, so the next request reads again.
 */
#include "engine/render/sprite.h"

#include <cmath>
#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

std::map<std::string, SpritePtr>& library() {
    static std::map<std::string, SpritePtr> sprites;
    return sprites;
}

// Counting starts at 1, so 0 stays the mark of a sprite that make() never numbered; clear() does
// not reset the count.
uint64_t nextSpriteId() {
    static uint64_t id = 0;
    return ++id;
}

// Empty when the sprite may be registered, else what is wrong with it. `bytes` is the
// size of the pixel buffer given (w x h x 4 for a sprite with a source).
std::string problemWith(const std::string& name, int w, int h, size_t bytes, float ppu, Vec2 pivot, int border) {
    if (name.empty()) return "the name is empty";
    if (w <= 0 || h <= 0) return "the image is empty";
    // Multiplied as size_t: 30000 x 30000 x 4 is 3,600,000,000, more than a 32-bit int can hold.
    if (bytes != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return "the pixel buffer holds " + std::to_string(bytes) + " bytes, not " + std::to_string(w) + "x" +
               std::to_string(h) + "x4";
    if (!std::isfinite(ppu) || ppu <= 0)
        return "pixels per unit must be positive, got " + std::to_string(ppu);
    // Written as a negated in-range test so that a NaN, which fails these comparisons, is refused
    // too.
    if (!(pivot.x >= 0 && pivot.x <= 1 && pivot.y >= 0 && pivot.y <= 1))
        return "the pivot must lie in 0..1, got (" + std::to_string(pivot.x) + ", " +
               std::to_string(pivot.y) + ")";
    // Two borders must leave a middle: border < w / 2 rounded up, without doubling it.
    if (border < 0 || border >= w - border || border >= h - border)
        return "slice border " + std::to_string(border) + " does not fit an image of " + std::to_string(w) + "x" +
               std::to_string(h);
    return {};
}

}  // namespace

// Under the sprite's lock.
bool Sprite::readFromSource(Image& into) const {
    into.w = width_;
    into.h = height_;
    // The source gets a mutable image, so its size and byte count are checked even when it reports
    // success.
    if (source_(into) && into.w == width_ && into.h == height_ &&
        into.rgba.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4)
        return true;
    LogError("sprite '" + name + "': its pixels could not be read");
    return false;
}

const Image& Sprite::image() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pixels_.rgba.empty() && source_) {
        // Read into a local first: a failed read leaves pixels_ empty with its size intact, and
        // the next call tries again. The lock is held throughout, so a second thread waits and
        // then finds the pixels loaded.
        Image read;
        if (readFromSource(read)) pixels_ = std::move(read);
    }
    return pixels_;
}

bool Sprite::copyPixels(Image& into) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pixels_.rgba.empty() && source_) {
        if (readFromSource(into)) return true;
        // A failed source may have written part of the picture; clear() drops it but keeps the
        // buffer's capacity for the caller's next read.
        into.rgba.clear();
        return false;
    }
    into.w = pixels_.w;
    into.h = pixels_.h;
    into.rgba.assign(pixels_.rgba.begin(), pixels_.rgba.end());
    return !into.rgba.empty();
}

void Sprite::releasePixels() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a source this buffer is the only copy.
    if (!source_) return;
    pixels_.rgba.clear();
    pixels_.rgba.shrink_to_fit();
}

bool Sprite::pixelsInMemory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !pixels_.rgba.empty();
}

SpritePtr SpriteLibrary::make(const std::string& name, const std::string& problem, Image pixels,
                              PixelSource source, float pixelsPerUnit, Vec2 pivot, int sliceBorder) {
    if (!problem.empty()) {
        LogError("sprite '" + name + "' refused: " + problem);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width_ = pixels.w;
    sprite->height_ = pixels.h;
    sprite->pixels_ = std::move(pixels);
    sprite->source_ = std::move(source);
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivot = pivot;
    sprite->sliceBorder = sliceBorder;
    sprite->id = nextSpriteId();
    library()[name] = sprite;
    return sprite;
}

SpritePtr SpriteLibrary::add(const std::string& name, Image image, float pixelsPerUnit, Vec2 pivot,
                             int sliceBorder) {
    std::string problem = problemWith(name, image.w, image.h, image.rgba.size(), pixelsPerUnit, pivot, sliceBorder);
    return make(name, problem, std::move(image), nullptr, pixelsPerUnit, pivot, sliceBorder);
}

SpritePtr SpriteLibrary::addWithSource(const std::string& name, int width, int height, PixelSource source,
                                       float pixelsPerUnit, Vec2 pivot, int sliceBorder) {
    // Zero for a bad size, because casting a negative int to size_t gives a huge number;
    // problemWith() reports the empty image before it looks at the bytes. For a good size the byte
    // check passes by construction.
    const size_t bytes = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
    std::string problem = problemWith(name, width, height, bytes, pixelsPerUnit, pivot, sliceBorder);
    if (problem.empty() && !source) problem = "it has no pixels and no source of them";
    Image sized;  // the size only: the pixels come from the source
    sized.w = width;
    sized.h = height;
    return make(name, problem, std::move(sized), std::move(source), pixelsPerUnit, pivot, sliceBorder);
}

void SpriteLibrary::put(SpritePtr sprite) {
    // std::move is only a cast here, so sprite->name can still be read as the key.
    if (sprite) library()[sprite->name] = std::move(sprite);
}

SpritePtr SpriteLibrary::get(const std::string& name) {
    auto it = library().find(name);
    return it == library().end() ? nullptr : it->second;
}

std::vector<std::string> SpriteLibrary::names() {
    std::vector<std::string> out;
    for (auto& [name, sprite] : library()) out.push_back(name);
    return out;
}

void SpriteLibrary::remove(const std::string& name) {
    library().erase(name);
}

void SpriteLibrary::clear() {
    library().clear();
}

}  // namespace engine
