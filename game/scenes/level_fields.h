#pragma once
// Reading one JSON object of a level file field by field, each value checked against the
// range the game and Box2D handle (content/levels/README.md lists the bounds). A fault
// is thrown as a LevelFieldProblem naming the field's place ("objects[4].position") and
// what is wrong; parseLevel (level_file.h) turns it into one line with the file's name.
// The level file's own reader and every piece kind's reader (piece_kind.h) use these.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace game {

struct LevelFieldProblem {
    std::string where;
    std::string what;
};

[[noreturn]] void failField(std::string where, std::string what);

// For messages: "text", "a list", "a number with a fraction" ...
std::string jsonKindOf(const nlohmann::json& v);
std::string joinedNames(std::span<const std::string_view> names);
std::string joinedNames(const std::vector<std::string>& names);
// The shortest form that reads back as the same float: "0.05", "20".
std::string shortNumber(float v);
// "objects[3].name" for object 3's field.
std::string objectField(int index, std::string_view field);

// The fields of one JSON object, read by name. Unknown fields are refused up front, so
// a misspelt optional field is an error rather than a silently used default.
class LevelFields {
public:
    LevelFields(const nlohmann::json& obj, std::string where, std::string what,
                std::span<const std::string_view> known);

    std::string path(std::string_view key) const;
    bool has(std::string_view key) const { return obj_.contains(key); }

    float num(std::string_view key) const;
    float num(std::string_view key, float def) const { return has(key) ? num(key) : def; }
    int integer(std::string_view key) const;
    int integer(std::string_view key, int def) const { return has(key) ? integer(key) : def; }
    bool flag(std::string_view key, bool def) const;
    std::string text(std::string_view key) const;
    std::string text(std::string_view key, const std::string& def) const { return has(key) ? text(key) : def; }
    engine::Vec2 point(std::string_view key) const;
    engine::Vec2 point(std::string_view key, engine::Vec2 def) const { return has(key) ? point(key) : def; }
    const nlohmann::json& raw(std::string_view key) const { return need(key); }

private:
    const nlohmann::json& need(std::string_view key) const;
    float single(std::string_view key, const nlohmann::json& v) const;

    const nlohmann::json& obj_;
    std::string where_;
    std::string what_;
};

// --- bounds shared by the kinds ----------------------------------------------------
// No shape so small that the collider drops it (Box2D welds edges under its 5 mm slop),
// none so large that it dwarfs the 17.8 m screen and Box2D's tolerances (such a shelf
// once aborted the game in Box2D's time-of-impact code).
inline constexpr float kMinSize = 0.05f;
inline constexpr float kMaxSize = 20.f;
inline constexpr float kMaxRotation = 360.f;  // degrees either way
inline constexpr int kMaxObjects = 100;

// --- checked reads -----------------------------------------------------------------
// Each refuses a value out of range with the field's place; the default is used when
// the field is absent.
void atLeast(const LevelFields& f, std::string_view key, float v, float min, const char* why = nullptr);
void above(const LevelFields& f, std::string_view key, float v, float min);
void atMost(const LevelFields& f, std::string_view key, float v, float max);
int wholeWithin(const LevelFields& f, std::string_view key, int v, int min, int max, const char* why = nullptr);
float within(const LevelFields& f, std::string_view key, float v, float min, float max);
float numWithin(const LevelFields& f, std::string_view key, float def, float min, float max);
float numAbove(const LevelFields& f, std::string_view key, float def, float min, float max);
// "rotation", -360 .. 360.
float rotation(const LevelFields& f, float def);
// Width and height each kMinSize .. kMaxSize.
engine::Vec2 sizeWithin(const LevelFields& f, std::string_view key, engine::Vec2 def);
// Single-screen levels: everything stands on the screen, between the floor and the top
// edge (a little below the floor for strips laid into it).
engine::Vec2 placed(const LevelFields& f, std::string_view key);
void oneOf(const LevelFields& f, std::string_view key, const std::string& v, const std::vector<std::string>& allowed);

}  // namespace game
