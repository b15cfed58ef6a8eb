#pragma once
// A level as data: what content/levels/levelNN.json says, read and checked by
// level_file.h before anything is built (content/levels/README.md is the format's
// description). Plain structs; every default here is the default of the file format,
// so a Def made in code (tests, tools) and a Def read from a file mean the same thing.
//
// World units are metres, y up, angles in degrees counter-clockwise. A level is one
// screen: the camera is 10 m tall, centred on x = 0 and y = kCameraY, about 17.8 m wide
// at 16:9. The ground's top is at kFloorY.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

inline constexpr float kCameraY = 3.5f;
inline constexpr float kCameraHeight = 10.f;
inline constexpr float kFloorY = -0.9f;
// Where objects may stand: the screen at its narrowest (16:9), floor to top edge.
inline constexpr float kPlayHalfWidth = 8.8f;
inline constexpr float kPlayTop = kCameraY + kCameraHeight * 0.5f;

// The slingshot and the ball in it. `position` is the ball's rest point, where the two
// rubber bands meet; the slingshot's foot stands kSlingBackTie.y (1.69 m) below it.
struct SlingDef {
    engine::Vec2 position{-6.f, kFloorY + 1.86f};
    // Width of the touch-area sprite; the pull radius is half of it less 0.3 m.
    float touchWidth = 3.6f;
    // Height the ball is lifted to when dragged down into the fork; kDefaultCpoint
    // when the file gives none.
    std::optional<float> cpoint;
    static constexpr float kDefaultCpoint = 1.85f;
};

// How the ball flies. The launch speed is pull length × magMultiplier ÷ mass.
struct LaunchDef {
    float magMultiplier = 9.f;
    float mass = 1.f;
    float gravityScale = 1.f;
    float linearDrag = 0.f;
};

// The pieces of a level, one list per kind of piece (piece_kinds.h), each in file
// order. A kind's Def struct sits in the kind's own file (game/scenes/pieces/); every Def
// remembers its place in the file's "objects" list (`index`), for messages. Copies copy
// every list.
class PieceLists {
public:
    PieceLists() = default;
    PieceLists(const PieceLists& other) { *this = other; }
    PieceLists& operator=(const PieceLists& other) {
        if (this == &other) return *this;
        lists_.clear();
        for (const auto& l : other.lists_) lists_.push_back(l->clone());
        return *this;
    }
    PieceLists(PieceLists&&) noexcept = default;
    PieceLists& operator=(PieceLists&&) noexcept = default;

    // The list of one kind's Defs, made empty on first use.
    template <class Def>
    std::vector<Def>& of() {
        if (auto* l = find<Def>()) return l->items;
        lists_.push_back(std::make_unique<Typed<Def>>());
        return static_cast<Typed<Def>&>(*lists_.back()).items;
    }
    template <class Def>
    const std::vector<Def>& of() const {
        static const std::vector<Def> none;
        const auto* l = const_cast<PieceLists*>(this)->find<Def>();
        return l ? l->items : none;
    }

private:
    struct List {
        virtual ~List() = default;
        virtual const void* key() const = 0;
        virtual std::unique_ptr<List> clone() const = 0;
    };
    template <class Def>
    struct Typed final : List {
        static constexpr char kKey = 0;
        std::vector<Def> items;
        const void* key() const override { return &kKey; }
        std::unique_ptr<List> clone() const override { return std::make_unique<Typed>(*this); }
    };
    template <class Def>
    Typed<Def>* find() {
        for (auto& l : lists_)
            if (l->key() == &Typed<Def>::kKey) return static_cast<Typed<Def>*>(l.get());
        return nullptr;
    }

    std::vector<std::unique_ptr<List>> lists_;
};

struct LevelDef {
    std::string source;               // the file it came from, for messages
    int number = 0;                   // from the file name: level07.json is level 7

    int lifeTotal = 3;                // balls
    int BottleTotal = 0;              // bottles to break
    bool istimerlevel = false;
    int seconds = 0;                  // countdown of a timed level
    int numOfTrajectoryPoints = 30;

    SlingDef sling;
    LaunchDef launch;

    // The objects of the file, by kind: level.of<ShelfDef>() (game/scenes/pieces/shelf.h).
    PieceLists pieces;
    template <class Def>
    std::vector<Def>& of() {
        return pieces.of<Def>();
    }
    template <class Def>
    const std::vector<Def>& of() const {
        return pieces.of<Def>();
    }

    // The height the ball is lifted to in the fork.
    float cpoint() const { return sling.cpoint.value_or(SlingDef::kDefaultCpoint); }
    // Pull radius of the ball: half the touch area, less 0.3 m.
    float radiusPull() const { return sling.touchWidth * 0.5f - 0.3f; }
};

}  // namespace game
