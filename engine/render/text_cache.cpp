/*
 * Turns strings into white SDL textures and keeps the recently used ones. A request is reduced to
 * a key; a hit moves its entry to the front of lru_, while a miss renders through a font opened
 * for that size and outline and then takes an entry from spare_ or, once that is empty, from the
 * back of lru_. Entries change lists by splicing, which leaves list iterators valid, so byKey_ can
 * go on pointing at them.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/content.h"

namespace engine {
namespace {

// Glyphs outside this range are either unreadable or waste texture memory.
constexpr int kMinPx = 4;
constexpr int kMaxPx = 400;
// Room kept in every entry's key, so most keys are written without allocating; the key
// looked up has room for long texts (a paragraph of help).
constexpr size_t kKeyRoom = 96;
constexpr size_t kLookupKeyRoom = 1024;
// Sizes opened ahead of need: more than a session uses.
constexpr size_t kFontRoom = 256;

}  // namespace

// A capacity of 0 becomes 1, because get() needs an entry either in spare_ or at the back of lru_
// to hold a new texture.
TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath, size_t capacity)
    : renderer_(renderer),
      fontPath_(std::move(fontPath)),
      capacity_(std::max<size_t>(capacity, 1)) {
    byKey_.reserve(capacity_);
    key_.reserve(kLookupKeyRoom);
    fonts_.reserve(kFontRoom);
    for (size_t i = 0; i < capacity_; ++i) spare_.emplace_back().key.reserve(kKeyRoom);
    spareNodes_.fill(byKey_, capacity_, [](size_t i) {
        std::string key;  // a placeholder, unique until the node is first used
        key.reserve(kKeyRoom);
        key += std::to_string(i);  // into the reserved room, which the key keeps
        return key;
    });
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) LogError(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
}

// Fonts are closed while SDL_ttf is still running and fontBytes_ still exists. The renderer has to
// outlive the cache, since its textures are destroyed here.
TextCache::~TextCache() {
    for (auto& e : lru_)
        if (e.t.texture) SDL_DestroyTexture(e.t.texture);
    for (const OpenFont& f : fonts_) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
}

// The text goes last, after four numbers that each end in '|', so a '|' inside the text cannot
// make two requests share a key: "Hi" at 24 px, outline 2, no wrapping starts "24|2|0|".
void TextCache::keyOf(std::string& into, const std::string& text, int px, int outline, int wrapWidth,
                      HAlign align) {
    into.clear();
    for (int n : {px, outline, wrapWidth, static_cast<int>(align)}) {
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        into.append(digits, end);
        into += '|';
    }
    into += text;
}

// Searches the open fonts, then opens the size from fontBytes_. After any failure fontOk_ stays
// false, so later calls return at once and the log gets a single line.
TTF_Font* TextCache::font(int px, int outline) {
    if (!ttfReady_ || !fontOk_) return nullptr;
    for (const OpenFont& f : fonts_)
        if (f.px == px && f.outline == outline) return f.font;
    if (!fontRead_) {
        fontRead_ = true;
        FileReadResult read = readContentFile(fontPath_, kMaxFontFileBytes);
        if (read.status != FileReadResult::Status::Ok) {
            fontOk_ = false;
            const std::string why = read.status == FileReadResult::Status::Missing ? "no such file" : read.error;
            LogError("text: cannot open the font '" + fontPath_ + "': " + why + "; no text is drawn");
            return nullptr;
        }
        fontBytes_ = std::move(read.content);
    }
    // The font keeps reading from the bytes while it is open; they live as long as the cache.
    SDL_RWops* bytes = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
    // With freesrc set, SDL_ttf closes the stream itself, also when opening fails.
    TTF_Font* f = bytes ? TTF_OpenFontRW(bytes, /*freesrc=*/1, px) : nullptr;
    if (!f) {
        fontOk_ = false;
        LogError("text: cannot open the font '" + fontPath_ + "': " + TTF_GetError() +
                 "; no text is drawn");
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_.push_back({px, outline, f});
    return f;
}

TextCache::Texture TextCache::render(const std::string& text, int px, int outline, int wrapWidth,
                                     HAlign align) {
    TTF_Font* f = font(px, outline);
    if (!f) return {};
    const SDL_Color white{255, 255, 255, 255};
    bool multiLine = wrapWidth > 0 || text.find('\n') != std::string::npos;
    SDL_Surface* s = nullptr;
    if (multiLine) {
        // Alignment is a setting of the font, which other texts of this size share, so it is set
        // before each wrapped render.
        TTF_SetFontWrappedAlign(f, align == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
        // Width 0 breaks only at newlines; a negative one would turn into a huge unsigned width.
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!s) {
        LogError("text: cannot render \"" + text + "\": " + TTF_GetError());
        return {};
    }
    Texture t{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
    SDL_FreeSurface(s);
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
    return t;
}

TextCache::Texture TextCache::get(const std::string& text, int px, int outline, int wrapWidth,
                                  HAlign align) {
    if (text.empty()) return {};
    px = std::clamp(px, kMinPx, kMaxPx);
    // Clamped before the key is built, so px 2 with outline 5 shares the entry of px 4 with
    // outline 2.
    outline = std::clamp(outline, 0, px / 2);
    keyOf(key_, text, px, outline, wrapWidth, align);
    if (auto it = byKey_.find(key_); it != byKey_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->t;
    }
    Texture t = render(text, px, outline, wrapWidth, align);
    // Leaving before an entry is taken means a failed render evicts nothing.
    if (!t.texture) return t;
    if (spare_.empty()) {  // full: the least recently used entry makes room
        Entry& old = lru_.back();
        SDL_DestroyTexture(old.t.texture);
        // The old key is needed to find the index node, so this comes before the entry is
        // overwritten.
        spareNodes_.erase(byKey_, byKey_.find(old.key));
        spare_.splice(spare_.begin(), lru_, std::prev(lru_.end()));
    }
    lru_.splice(lru_.begin(), spare_, spare_.begin());
    Entry& e = lru_.front();
    e.key.assign(key_);
    e.t = t;
    spareNodes_.insert(byKey_, key_, lru_.begin());
    return t;
}

// Does not move the entry forward, so asking does not protect a text from eviction.
bool TextCache::contains(const std::string& text, int px, int outline, int wrapWidth,
                         HAlign align) const {
    std::string key;
    keyOf(key, text, std::clamp(px, kMinPx, kMaxPx), outline, wrapWidth, align);
    return byKey_.count(key) > 0;
}

}  // namespace engine
