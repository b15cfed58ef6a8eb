#pragma once
// Every sprite of the game, painted by code when the game starts: no art files to keep
// in sync. Each sprite carries how it is meant to be drawn: world sprites have a size in
// metres (the world camera shows 10 m of height), UI sprites a size in units of the
// 1280 x 720 UI canvas. The whole catalogue is about 0.4 s of work for one core, spread
// over eight jobs (engine/core/jobs.h: threads where the platform has them, one after
// another where it has none, the same pixels either way; art_test prints the figure).
// The catalogue is made once a run, on first use, and its pixels live once: in the
// sprites it registers in the engine's sprite library. Where the run has a cache folder
// (art_cache.h) a start reads it from there instead of painting it.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace game {

enum class ArtSpace { World, Ui };

// How a sprite is drawn: everything but its pixels.
struct ArtLook {
    std::string name;
    // The point that sits on the object's position, as a fraction of the image from its
    // top-left corner: (0.5, 0.5) is the centre, (0.5, 1) the middle of the bottom edge.
    engine::Vec2 pivot{0.5f, 0.5f};
    ArtSpace space = ArtSpace::World;
    // Drawn size of the whole image: metres for World, UI canvas units for Ui.
    engine::Vec2 size;
    // Where this sprite's pivot sits relative to its owner's pivot, in the same units
    // (world: x right, y up). Shards relative to their bottle, sling arms to each other.
    engine::Vec2 offset;
    // Stretching: columns this wide at the left and right, and rows this tall at the top
    // and bottom, keep their size while the middle stretches (nine-slice). 0 on an axis
    // means that axis scales as a whole, so a plank with only sliceX is a three-slice.
    int sliceX = 0;
    int sliceY = 0;
    // Reaches the image edges on purpose (backgrounds, tiles that repeat side by side);
    // every other sprite has transparent corners.
    bool edgeToEdge = false;
};

// A freshly painted sprite, pixels and all.
struct ArtSprite : ArtLook {
    engine::Image image;  // straight-alpha RGBA8, see engine::Image
};

// A sprite of the game's catalogue: its look, and its pixels in the engine sprite of the
// same name (registered at painting; registerArtSprites() puts it back if replaced).
struct CatalogueArt : ArtLook {
    engine::SpritePtr sprite;  // never null: the catalogue holds only sprites the library took
    const engine::Image& image() const { return sprite->image(); }
};

// Pixels per metre of the world sprites: about twice what a 720-pixel-tall screen
// shows, so a 1440-pixel phone still draws them at one texel per pixel.
inline constexpr float kWorldPixelsPerMetre = 160.f;

inline constexpr int kBallLooks = 10;  // looks 0..9; the store sells 1..9

// Paints every sprite, the same pixels on every run. Names are unique and the order is
// stable: balls, bottles with their shards, the worlds' scenery, the level's set, props,
// panels, buttons, UI bits.
std::vector<ArtSprite> paintAllArt();
// The same in parts, on the calling thread: paintArtPart(0) .. paintArtPart(artPartCount() - 1)
// one after another are paintAllArt()'s sprites in its order.
size_t artPartCount();
std::vector<ArtSprite> paintArtPart(size_t part);

// A's engine sprite, registered under its name as the catalogue registers it: its pixels
// per unit from its size, one border where its slices agree; its pixels moved in, or read
// from SOURCE when first needed where one is given. nullptr, with a log line naming the
// sprite, when the sprite library refuses it.
engine::SpritePtr addArtSprite(ArtSprite& a, engine::PixelSource source = nullptr);

// The catalogue, painted on first use and kept for the run (safe to call from several
// threads; the first caller paints).
const CatalogueArt* findArt(const std::string& name);  // nullptr for an unknown name
// Throws std::out_of_range naming the sprite when there is no such sprite.
const CatalogueArt& art(const std::string& name);
const std::vector<CatalogueArt>& artCatalogue();
// Every catalogue sprite into the sprite library under its name, the same pixels (no
// copy): for each engine that is set up, since a test may have replaced one.
void registerArtSprites();

// --- Names that other code builds from numbers and level data.
std::string ballArtName(int look);                      // "ball/3"; looks outside 0..9 give "ball/0"
const std::vector<std::string>& bottleNames();          // "B1" .. "B6"
std::string bottleArtName(const std::string& bottle);   // "bottle/B3"
// "shard/B3/0" ..; empty for a bottle the game has no art for.
std::vector<std::string> shardArtNames(const std::string& bottle);
const std::vector<std::string>& balloonColours();       // "red", "blue", "yellow"

// The slingshot: "level/sling_back" (trunk and back arm, behind the ball) and
// "level/sling_front" (front arm, over the ball) share one pivot at the foot of the
// trunk. The rubber bands tie on at these points, metres from that pivot, y up.
inline constexpr engine::Vec2 kSlingBackTie{0.36f, 1.69f};
inline constexpr engine::Vec2 kSlingFrontTie{-0.36f, 1.69f};
// Colour of the rubber bands, drawn as line strips between the ties and the ball.
inline constexpr engine::Color kBandColor{0.45f, 0.17f, 0.12f, 1.f};

}  // namespace game
