#pragma once
// Sprites: a picture with the numbers that say how it is drawn, registered by name so
// game code and level builders refer to art by name ("ball/3", "bottle/B2").
//
// A sprite keeps its pixels, or knows where to read them (a cache file) when first
// needed; the GPU texture is made by the renderer on first use (and made again by a later
// renderer), so scenes can be built and tested without a display.
// Replacing a sprite under the same name is allowed: components that hold the name see
// the new one on their next draw, holders of the old pointer keep the old picture.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"

namespace engine {

// Where the pixels of a sprite that does not keep them come from (a cache file): fills
// `into`, whose w and h are set, with w x h x 4 bytes. It must not fail for a sprite the
// library took; a source that does leaves the sprite without pixels (nothing drawn).
using PixelSource = std::function<bool(Image& into)>;

struct Sprite {
    std::string name;
    // Pixels of the image per world unit; the world size is the pixel size divided by it.
    // UI sprites use it as pixels per canvas unit (their native size on the canvas).
    float pixelsPerUnit = 100;
    // The point of the image that sits on the object's position, as a fraction of the
    // image from its top-left corner, y down: (0.5, 0.5) centre, (0.5, 1) bottom middle.
    Vec2 pivot{0.5f, 0.5f};
    // Nine-slice border in image pixels (all four sides); 0 scales the image as a whole.
    int sliceBorder = 0;
    // Unique for the run, so a texture cache never mistakes a replaced sprite for its
    // successor.
    uint64_t id = 0;

    // The pixels. A sprite with a source reads them on first use, and may let them go
    // again once a texture holds them (releasePixels); one without keeps them for good.
    // Safe to call from several threads.
    const Image& image() const;
    // The pixels written into `into` (its w, h and w x h x 4 bytes), whose buffer is
    // reused: copied when the sprite holds them, else read from the source and not kept,
    // so a caller that keeps `into` (the renderer's upload buffer) reads a sprite without
    // allocating. False, with the same log line as image(), when the source fails.
    bool copyPixels(Image& into) const;
    // For a sprite with a source: frees the pixels until image() is asked again. Only
    // where nothing holds the image (the renderer, right after making its texture).
    void releasePixels() const;
    bool pixelsInMemory() const;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Vec2 worldSize() const { return {width_ / pixelsPerUnit, height_ / pixelsPerUnit}; }

private:
    friend class SpriteLibrary;
    bool readFromSource(Image& into) const;
    int width_ = 0, height_ = 0;
    PixelSource source_;
    mutable std::mutex mutex_;
    mutable Image pixels_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

class SpriteLibrary {
  public:
    // Registers (or replaces) a sprite. Refuses, with a log line naming the sprite, an
    // empty name, an image whose buffer does not match its size, a pixels-per-unit that
    // is not a positive number, a pivot outside 0..1 or a border that does not fit;
    // returns nullptr then.
    static SpritePtr add(const std::string& name, Image image, float pixelsPerUnit = 100,
                         Vec2 pivot = {0.5f, 0.5f}, int sliceBorder = 0);
    // The same for a sprite of WIDTH x HEIGHT pixels that reads them from SOURCE when
    // they are first needed.
    static SpritePtr addWithSource(const std::string& name, int width, int height, PixelSource source,
                                   float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f}, int sliceBorder = 0);
    // Registers (or replaces) an existing sprite under its own name: the same pixels and
    // id, so a holder of the catalogue's sprite can put it back after a replacement.
    static void put(SpritePtr sprite);
    // nullptr for a name never registered (no log line: callers decide whether that is
    // an error where they are).
    static SpritePtr get(const std::string& name);
    static bool has(const std::string& name) { return get(name) != nullptr; }
    static std::vector<std::string> names();
    static void remove(const std::string& name);
    static void clear();

  private:
    // Registers the sprite, or refuses it with a log line when `problem` says what is wrong.
    static SpritePtr make(const std::string& name, const std::string& problem, Image pixels, PixelSource source,
                          float pixelsPerUnit, Vec2 pivot, int sliceBorder);
};

}  // namespace engine
