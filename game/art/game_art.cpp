#include "game/art/game_art.h"

#include <future>
#include <stdexcept>
#include <unordered_map>

#include "game/art/art_parts.h"

namespace game {
namespace {

using Part = void (*)(std::vector<ArtSprite>&);

// Fixed order: the catalogue reads the same on every run whatever finishes first.
constexpr Part kParts[] = {artparts::paintBalls,  artparts::paintBottles, artparts::paintBackdrop,
                           artparts::paintScenery, artparts::paintProps,   artparts::paintPanels,
                           artparts::paintButtons, artparts::paintUiBits};

struct Catalogue {
    std::vector<ArtSprite> sprites;
    std::unordered_map<std::string, size_t> byName;
};

const Catalogue& catalogue() {
    static const Catalogue book = [] {
        Catalogue c;
        c.sprites = paintAllArt();
        for (size_t i = 0; i < c.sprites.size(); ++i) c.byName.emplace(c.sprites[i].name, i);
        return c;
    }();
    return book;
}

}  // namespace

std::vector<ArtSprite> paintAllArt() {
    // The themes share nothing, so they paint on their own threads; the painter has no
    // global state.
    std::vector<std::future<std::vector<ArtSprite>>> jobs;
    for (Part part : kParts)
        jobs.push_back(std::async(std::launch::async, [part] {
            std::vector<ArtSprite> sprites;
            part(sprites);
            return sprites;
        }));
    std::vector<ArtSprite> all;
    for (auto& job : jobs)
        for (ArtSprite& s : job.get()) all.push_back(std::move(s));
    return all;
}

const ArtSprite* findArt(const std::string& name) {
    const Catalogue& c = catalogue();
    auto it = c.byName.find(name);
    return it == c.byName.end() ? nullptr : &c.sprites[it->second];
}

const ArtSprite& art(const std::string& name) {
    const ArtSprite* s = findArt(name);
    if (!s) throw std::out_of_range("no sprite named \"" + name + "\" in the game's art");
    return *s;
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
