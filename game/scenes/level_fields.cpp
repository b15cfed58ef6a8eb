/*
 * Turns members of one parsed JSON object into plain C++ values, or throws at the first fault. A
 * LevelFields is built first and refuses a non-object or an unknown key, so the reads that follow
 * only meet known names. Those reads check presence and JSON type, then the free functions below
 * check the value against its range. Faults all leave through failField, which carries the place
 * and the problem up to the caller that catches LevelFieldProblem.
 */
#include "game/scenes/level_fields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "game/common/content_file.h"
#include "game/scenes/level_def.h"

namespace game {

using engine::Vec2;
using nlohmann::json;

// LevelFieldProblem does not derive from std::exception, so a handler for that type would miss it.
// Callers rely on this never returning: they carry on without a return or else after it.
void failField(std::string where, std::string what) { throw LevelFieldProblem{std::move(where), std::move(what)}; }

std::string jsonKindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true/false";
        case json::value_t::string: return "text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a number with a fraction";
        // Signed and unsigned integers both land here.
        default: return "a number";
    }
}

std::string joinedNames(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

std::string joinedNames(const std::vector<std::string>& names) {
    // The views borrow the strings in `names`, which outlive this call.
    std::vector<std::string_view> views(names.begin(), names.end());
    return joinedNames(views);
}

std::string shortNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string objectField(int index, std::string_view field) {
    return "objects[" + std::to_string(index) + "]." + std::string(field);
}

// --- LevelFields -----------------------------------------------------------------

LevelFields::LevelFields(const json& obj, std::string where, std::string what, std::span<const std::string_view> known)
    : obj_(obj), where_(std::move(where)), what_(std::move(what)) {
    // Checked before the loop, since items() also walks a list, giving its indexes as keys. Only a
    // reference to the JSON is kept, so the document must outlive this reader.
    if (!obj_.is_object()) failField(where_, "expected " + what_ + " as an object {...}, got " + jsonKindOf(obj_));
    for (const auto& [key, value] : obj_.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            failField(path(key), "unknown field of " + what_ + " (its fields: " + joinedNames(known) + ")");
}

std::string LevelFields::path(std::string_view key) const { return memberPlace(where_, key); }

float LevelFields::num(std::string_view key) const {
    const json& v = need(key);
    // Whole numbers pass too: 3 and 3.0 read the same here.
    if (!v.is_number()) failField(path(key), "expected a number, got " + jsonKindOf(v));
    return single(key, v);
}

int LevelFields::integer(std::string_view key) const {
    const json& v = need(key);
    // Goes by how the number is written: 3.0 is stored as a float and refused, though its value is
    // whole.
    if (!v.is_number_integer()) failField(path(key), "expected a whole number, got " + jsonKindOf(v));
    // Must come before the signed read: 18446744073709551615 would turn into -1 as an int64_t and
    // pass the range test below.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX))
        failField(path(key), "number out of range");
    auto i = v.get<int64_t>();
    if (i < INT_MIN || i > INT_MAX) failField(path(key), "number out of range");
    return static_cast<int>(i);
}

bool LevelFields::flag(std::string_view key, bool def) const {
    // Only an absent key gives the default; an explicit null is present and gets refused below.
    if (!has(key)) return def;
    const json& v = obj_.at(key);
    if (!v.is_boolean()) failField(path(key), "expected true or false, got " + jsonKindOf(v));
    return v.get<bool>();
}

std::string LevelFields::text(std::string_view key) const {
    const json& v = need(key);
    if (!v.is_string()) failField(path(key), "expected text, got " + jsonKindOf(v));
    auto s = v.get<std::string>();
    if (s.empty()) failField(path(key), "must not be empty");
    return s;
}

Vec2 LevelFields::point(std::string_view key) const {
    const json& v = need(key);
    // The order matters: v[0] and v[1] are touched only once v is known to be a list of exactly
    // two.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        failField(path(key), "expected [x, y], two numbers, got " + jsonKindOf(v));
    return {single(key, v[0]), single(key, v[1])};
}

const json& LevelFields::need(std::string_view key) const {
    if (!has(key)) failField(path(key), "missing (" + what_ + " needs it)");
    return obj_.at(key);
}

// JSON numbers are doubles; one beyond what a float holds is refused rather than
// turned into infinity (or worse) on the way in.
float LevelFields::single(std::string_view key, const json& v) const {
    const double d = v.get<double>();
    // Written as a negated <= so that NaN fails as well. 1e39 is refused, the largest float being
    // about 3.4e38.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        failField(path(key), "number out of range");
    return static_cast<float>(d);
}

// --- checked reads ---------------------------------------------------------------

void atLeast(const LevelFields& f, std::string_view key, float v, float min, const char* why) {
    // NaN fails this form too. `why` is appended as it stands, so it brings its own leading space.
    if (!(v >= min))
        failField(f.path(key), "is " + shortNumber(v) + ", must be at least " + shortNumber(min) + (why ? why : ""));
}

void above(const LevelFields& f, std::string_view key, float v, float min) {
    // The bound itself is refused: with min 0, a value of 0 fails.
    if (!(v > min)) failField(f.path(key), "is " + shortNumber(v) + ", must be more than " + shortNumber(min));
}

void atMost(const LevelFields& f, std::string_view key, float v, float max) {
    if (!(v <= max)) failField(f.path(key), "is " + shortNumber(v) + ", must be at most " + shortNumber(max));
}

int wholeWithin(const LevelFields& f, std::string_view key, int v, int min, int max, const char* why) {
    const std::string is = "is " + std::to_string(v) + ", must be ";
    if (v < min) failField(f.path(key), is + "at least " + std::to_string(min) + (why ? why : ""));
    if (v > max) failField(f.path(key), is + "at most " + std::to_string(max));
    return v;
}

// Tests the point alone, not the extent of what stands there. The limits are inclusive: x from
// -8.8 to 8.8, y from -1.4 (floor -0.9 less 0.5) to 8.5 (3.5 + 5).
Vec2 placed(const LevelFields& f, std::string_view key) {
    Vec2 p = f.point(key);
    if (std::abs(p.x) > kPlayHalfWidth)
        failField(f.path(key), "x " + shortNumber(p.x) + " is off the screen (-" + shortNumber(kPlayHalfWidth) +
                                   " .. " + shortNumber(kPlayHalfWidth) + ")");
    if (p.y < kFloorY - 0.5f || p.y > kPlayTop)
        failField(f.path(key), "y " + shortNumber(p.y) + " is off the screen (" + shortNumber(kFloorY - 0.5f) +
                                   " .. " + shortNumber(kPlayTop) + ")");
    return p;
}

void oneOf(const LevelFields& f, std::string_view key, const std::string& v, const std::vector<std::string>& allowed) {
    if (std::find(allowed.begin(), allowed.end(), v) == allowed.end())
        failField(f.path(key), "\"" + v + "\" is not one of " + joinedNames(allowed));
}

// The lower bound is exclusive, the upper inclusive. For touchWidth, min 0.6 keeps the pull radius
// above zero, as 0.6 × 0.5 - 0.3 = 0. The default passes through the same checks, so it must lie
// in range itself.
float numAbove(const LevelFields& f, std::string_view key, float def, float min, float max) {
    const float v = f.num(key, def);
    above(f, key, v, min);
    atMost(f, key, v, max);
    return v;
}

float within(const LevelFields& f, std::string_view key, float v, float min, float max) {
    atLeast(f, key, v, min);
    atMost(f, key, v, max);
    return v;
}

float numWithin(const LevelFields& f, std::string_view key, float def, float min, float max) {
    return within(f, key, f.num(key, def), min, max);
}

// The angle is returned as given, not wrapped: 360 stays 360.
float rotation(const LevelFields& f, float def) { return numWithin(f, "rotation", def, -kMaxRotation, kMaxRotation); }

Vec2 sizeWithin(const LevelFields& f, std::string_view key, Vec2 def) {
    Vec2 s = f.point(key, def);
    // Both sides share one test and one message: [0.05, 20] passes, [0.04, 1] is refused for its
    // width.
    if (!(s.x >= kMinSize && s.y >= kMinSize && s.x <= kMaxSize && s.y <= kMaxSize))
        failField(f.path(key), "[" + shortNumber(s.x) + ", " + shortNumber(s.y) + "]: width and height must both be " +
                                   shortNumber(kMinSize) + " .. " + shortNumber(kMaxSize));
    return s;
}

}  // namespace game
