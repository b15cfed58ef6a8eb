#pragma once
// Text as textures: SDL2_ttf renders each string once, white, and the texture is kept in
// a least-recently-used cache keyed by (text, pixel size, outline, wrap width, line
// alignment). Colour is applied when drawing (texture colour modulation), so a text
// that changes colour, or fades, costs no new texture. A counter that changes every
// frame makes one new entry a frame; the bound on entries keeps that from growing.
// Entries and their index nodes are made once, with the cache, and reused: a text shown
// for the first time allocates nothing in the cache itself.
//
// The font file is read once, through the engine's content reader, and every size is
// opened from those bytes (engine::uiFont() finds it at run time). A run without it
// draws no text and says so once in the log.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node_pool.h"
#include "engine/render/draw_2d.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

class TextCache {
  public:
    static constexpr size_t kDefaultCapacity = 512;

    TextCache(SDL_Renderer* renderer, std::string fontPath, size_t capacity = kDefaultCapacity);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;  // nullptr for empty text or when no font opened
        int w = 0, h = 0;
    };
    // White glyphs. outline > 0 gives the outline ring alone, `outline` pixels wider on
    // every side than the fill of the same text. wrapWidth > 0 breaks lines at that
    // width; line breaks in the text always break.
    Texture get(const std::string& text, int px, int outline = 0, int wrapWidth = 0,
                HAlign align = HAlign::Center);

    bool hasFont() const { return !fontPath_.empty() && fontOk_; }
    size_t size() const { return lru_.size(); }
    size_t capacity() const { return capacity_; }
    bool contains(const std::string& text, int px, int outline = 0, int wrapWidth = 0,
                  HAlign align = HAlign::Center) const;

  private:
    struct Entry {
        std::string key;
        Texture t;
    };
    // The cache key, written into `into` (whose buffer is reused: a hit allocates nothing).
    static void keyOf(std::string& into, const std::string& text, int px, int outline, int wrapWidth,
                      HAlign align);
    _TTF_Font* font(int px, int outline);
    Texture render(const std::string& text, int px, int outline, int wrapWidth, HAlign align);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::string fontBytes_;  // read at the first size asked for; SDL_ttf reads from it
    bool fontRead_ = false;
    size_t capacity_;
    bool ttfReady_ = false;
    bool fontOk_ = true;
    // Every (pixel size, outline) opened so far, in a list with room for more than a
    // session opens (a pop-up growing in opens a size a frame), so opening one allocates
    // nothing of ours; looked up only when a text is rendered.
    struct OpenFont {
        int px, outline;
        _TTF_Font* font;
    };
    std::vector<OpenFont> fonts_;
    using Index = std::unordered_map<std::string, std::list<Entry>::iterator>;
    std::list<Entry> lru_;    // most recent first
    std::list<Entry> spare_;  // entries not in use; lru_.size() + spare_.size() == capacity_
    Index byKey_;
    NodePool<Index> spareNodes_;  // index nodes not in use, one per spare entry
    std::string key_;  // the last key looked up
};

}  // namespace engine
