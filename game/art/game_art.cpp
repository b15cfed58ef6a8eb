#include "game/art/game_art.h"

#include <array>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/jobs.h"
#include "game/art/art_cache.h"
#include "game/art/art_parts.h"

namespace game {
namespace {

using Part = void (*)(std::vector<ArtSprite>&);

// Fixed order: the catalogue reads the same on every run whatever finishes first.
constexpr Part kParts[] = {artparts::paintBalls,   artparts::paintBottles, artparts::paintDaylightWorlds,
                           artparts::paintDimWorlds, artparts::paintScenery, artparts::paintProps,
                           artparts::paintPanels,  artparts::paintButtons, artparts::paintUiBits};

struct Catalogue {
    std::vector<CatalogueArt> sprites;
    std::unordered_map<std::string, size_t> byName;
};

// The painted pixels move into the sprite library's sprites: one copy for the run. Art
// read from the cache gives its sprites a source instead: each reads its pixels from the
// file when first drawn (or traced), and lets them go once a texture holds them.
// World sprites keep their size in metres, UI sprites their size in canvas units.
const Catalogue& catalogue() {
    static const Catalogue book = [] {
        Catalogue c;
        StoredArt stored = cachedOrPaintedArt();
        for (size_t i = 0; i < stored.art.size(); ++i) {
            ArtSprite& a = stored.art[i];
            engine::SpritePtr sprite = addArtSprite(a, stored.file ? stored.source(i) : nullptr);
            if (!sprite) continue;  // refused with a log line naming it; art_test keeps this from happening
            CatalogueArt entry;
            static_cast<ArtLook&>(entry) = std::move(static_cast<ArtLook&>(a));
            entry.sprite = std::move(sprite);
            c.byName.emplace(entry.name, c.sprites.size());
            c.sprites.push_back(std::move(entry));
        }
        return c;
    }();
    return book;
}

}  // namespace

engine::SpritePtr addArtSprite(ArtSprite& a, engine::PixelSource source) {
    const float ppu = a.size.x > 0 ? static_cast<float>(a.image.w) / a.size.x : 100.f;
    // The sprite library knows one border for all four sides; a three-slice plank is
    // scaled as a whole until it knows more.
    const int border = a.sliceX == a.sliceY ? a.sliceX : 0;
    if (source)
        return engine::SpriteLibrary::addWithSource(a.name, a.image.w, a.image.h, std::move(source), ppu, a.pivot,
                                                    border);
    return engine::SpriteLibrary::add(a.name, std::move(a.image), ppu, a.pivot, border);
}

std::vector<ArtSprite> paintAllArt() {
    // The themes share nothing, so they paint as jobs of their own; the painter has no
    // global state.
    constexpr size_t kCount = std::size(kParts);
    std::array<std::vector<ArtSprite>, kCount> painted;
    std::array<std::function<void()>, kCount> jobs;
    for (size_t i = 0; i < kCount; ++i) jobs[i] = [&painted, i] { kParts[i](painted[i]); };
    engine::runJobs(jobs);
    std::vector<ArtSprite> all;
    for (auto& part : painted)
        for (ArtSprite& s : part) all.push_back(std::move(s));
    return all;
}

size_t artPartCount() { return std::size(kParts); }

std::vector<ArtSprite> paintArtPart(size_t part) {
    std::vector<ArtSprite> painted;
    kParts[part](painted);
    return painted;
}

const CatalogueArt* findArt(const std::string& name) {
    const Catalogue& c = catalogue();
    auto it = c.byName.find(name);
    return it == c.byName.end() ? nullptr : &c.sprites[it->second];
}

const CatalogueArt& art(const std::string& name) {
    const CatalogueArt* s = findArt(name);
    if (!s) throw std::out_of_range("no sprite named \"" + name + "\" in the game's art");
    return *s;
}

const std::vector<CatalogueArt>& artCatalogue() { return catalogue().sprites; }

void registerArtSprites() {
    for (const CatalogueArt& a : artCatalogue())
        if (engine::SpriteLibrary::get(a.name) != a.sprite) engine::SpriteLibrary::put(a.sprite);
}

std::string ballArtName(int look) {
    return "ball/" + std::to_string(look >= 0 && look < kBallLooks ? look : 0);
}

const std::vector<std::string>& bottleNames() {
    static const std::vector<std::string> names = {"B1", "B2", "B3", "B4", "B5", "B6"};
    return names;
}

std::string bottleArtName(const std::string& bottle) { return "bottle/" + bottle; }

std::vector<std::string> shardArtNames(const std::string& bottle) {
    std::vector<std::string> names;
    for (int i = 0;; ++i) {
        std::string name = "shard/" + bottle + "/" + std::to_string(i);
        if (!findArt(name)) break;
        names.push_back(name);
    }
    return names;
}

const std::vector<std::string>& balloonColours() {
    static const std::vector<std::string> colours = {"red", "blue", "yellow"};
    return colours;
}

}  // namespace game
