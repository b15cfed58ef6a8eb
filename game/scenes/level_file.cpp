#include "game/scenes/level_file.h"

#include <algorithm>
#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "game/common/content_file.h"
#include "game/scenes/level_fields.h"
#include "game/scenes/piece_kinds.h"

namespace game {
namespace {

using nlohmann::json;

using Fields = LevelFields;

// --- bounds of the level as a whole ------------------------------------------------
// Every number has a range the game and Box2D handle, so a level that passes builds in
// milliseconds and plays at full speed (content/levels/README.md lists them). The shipped
// levels stay well inside: at most 10 objects, sizes 0.4 .. 11.4 m, speeds up to 86°/s.
// The pieces' own bounds are their kinds' (game/scenes/pieces/).

// Continues add balls to lifeTotal; far below where an int would overflow.
constexpr int kMaxBalls = 99;
constexpr int kMaxSeconds = 3600;
// One object per dot.
constexpr int kMaxTrajectoryPoints = 100;
constexpr float kMaxTouchWidth = 8.f;
// The fastest launch: 1 m per physics step, so no shot tunnels through a plank.
constexpr float kMaxLaunchSpeed = 60.f;
constexpr float kMaxMagMultiplier = 100.f;
constexpr float kMinMass = 0.01f, kMaxMass = 100.f;
constexpr float kMaxGravityScale = 10.f;
constexpr float kMaxLinearDrag = 100.f;

std::vector<std::string_view> typeNames() {
    std::vector<std::string_view> out;
    for (const PieceKind* k : pieceKinds()) out.push_back(k->type);
    return out;
}

void readObject(const json& obj, int i, LevelDef& level) {
    const std::string where = "objects[" + std::to_string(i) + "]";
    if (!obj.is_object()) failField(where, "expected an object {\"type\": ...}, got " + jsonKindOf(obj));
    if (!obj.contains("type")) failField(where + ".type", "missing (every object says what it is)");
    const json& type = obj.at("type");
    if (!type.is_string()) failField(where + ".type", "expected text, got " + jsonKindOf(type));
    const auto name = type.get<std::string>();
    if (const PieceKind* kind = pieceKindOf(name)) {
        Fields f(obj, where, std::string(kind->what), kind->fields);
        kind->read(f, i, level);
        return;
    }
    failField(where + ".type", "unknown object type \"" + name + "\" (types: " + joinedNames(typeNames()) + ")");
}

// --- the level as a whole --------------------------------------------------------

constexpr std::array<std::string_view, 9> kLevelFields = {"lifeTotal",  "BottleTotal", "istimerlevel",
                                                          "seconds",    "numOfTrajectoryPoints",
                                                          "sling",      "launch",      "objects",
                                                          "note"};
// The array size must equal the number of names, here and in the lists beside it. A larger size
// would leave empty names at the end, and a field called "" would then be accepted.
constexpr std::array<std::string_view, 3> kSlingFields = {"position", "touchWidth", "cpoint"};
constexpr std::array<std::string_view, 4> kLaunchFields = {"magMultiplier", "mass", "gravityScale",
                                                           "linearDrag"};

void readSling(const Fields& top, LevelDef& level) {
    // Without "sling" the LevelDef defaults stand, and so do those of single fields left out of
    // it. The rest height is checked later in either case.
    if (!top.has("sling")) return;
    Fields f(top.raw("sling"), "sling", "the slingshot", kSlingFields);
    level.sling.position = f.has("position") ? placed(f, "position") : level.sling.position;
    level.sling.touchWidth = numAbove(f, "touchWidth", level.sling.touchWidth, 0.6f, kMaxTouchWidth);
    // Assigned only when given, within the same heights that placed() allows for a position.
    if (f.has("cpoint")) level.sling.cpoint = within(f, "cpoint", f.num("cpoint"), kFloorY - 0.5f, kPlayTop);
}

void readLaunch(const Fields& top, LevelDef& level) {
    if (!top.has("launch")) return;
    Fields f(top.raw("launch"), "launch", "the launch settings", kLaunchFields);
    LaunchDef& l = level.launch;
    // Zero itself is refused, because checkRestHeight divides by the square of magMultiplier /
    // mass. gravityScale and linearDrag may be 0.
    l.magMultiplier = numAbove(f, "magMultiplier", l.magMultiplier, 0, kMaxMagMultiplier);
    l.mass = numWithin(f, "mass", l.mass, kMinMass, kMaxMass);
    l.gravityScale = numWithin(f, "gravityScale", l.gravityScale, 0, kMaxGravityScale);
    l.linearDrag = numWithin(f, "linearDrag", l.linearDrag, 0, kMaxLinearDrag);
}

// The longest pull launches at radiusPull · magMultiplier / mass.
void checkLaunchSpeed(const LevelDef& level) {
    const float fastest = level.radiusPull() * level.launch.magMultiplier / level.launch.mass;
    if (!(fastest <= kMaxLaunchSpeed))
        failField("launch", "the longest pull launches the ball at " + shortNumber(fastest) + " m/s, must be at most " +
                           shortNumber(kMaxLaunchSpeed) + " (pull radius " + shortNumber(level.radiusPull()) +
                           " m × magMultiplier / mass)");
}

// A launched ball passes through everything until it rises to y >= 0. Pulled d metres
// below its rest height c it leaves upwards at k·d (k = magMultiplier / mass) and climbs
// k²d²/2g, so it gets above 0 from every pull only when c >= g / 2k² (drag ignored).
// Lower, some shots would fall through the floor for ever.
void checkRestHeight(const LevelDef& level) {
    const float k = level.launch.magMultiplier / level.launch.mass;
    const float g = 9.81f * level.launch.gravityScale;
    const float lowest = std::max(0.f, g / (2 * k * k));
    if (level.sling.position.y < lowest)
        failField("sling.position", "the ball rests at y = " + shortNumber(level.sling.position.y) +
                                   ", must rest at or above y = " + shortNumber(lowest) +
                                   ": a launched ball passes through everything until it rises above y = 0");
}

// What each kind checks over its pieces once the whole file is read.
void checkObjects(const LevelDef& level) {
    for (const PieceKind* k : pieceKinds()) k->check(level);
}

LevelDef readLevel(const json& doc, const std::string& source, int number) {
    Fields top(doc, "", "a level", kLevelFields);
    LevelDef level;
    level.source = source;
    level.number = number;
    level.lifeTotal = wholeWithin(top, "lifeTotal", top.integer("lifeTotal"), 1, kMaxBalls);
    level.BottleTotal = wholeWithin(top, "BottleTotal", top.integer("BottleTotal"), 0, kMaxObjects);
    level.istimerlevel = top.flag("istimerlevel", false);
    if (level.istimerlevel) {
        if (!top.has("seconds")) failField("seconds", "missing (a timed level needs its countdown)");
        level.seconds = wholeWithin(top, "seconds", top.integer("seconds"), 1, kMaxSeconds);
    } else {
        level.seconds = wholeWithin(top, "seconds", top.integer("seconds", 0), 0, kMaxSeconds);
    }
    level.numOfTrajectoryPoints =
        wholeWithin(top, "numOfTrajectoryPoints", top.integer("numOfTrajectoryPoints", level.numOfTrajectoryPoints), 6,
                    kMaxTrajectoryPoints, " (the dots 2 to 5 are drawn smaller)");
    if (top.has("note") && !top.raw("note").is_string()) failField("note", "expected text");
    readSling(top, level);
    readLaunch(top, level);

    const json& objects = top.raw("objects");
    if (!objects.is_array()) failField("objects", "expected a list [...], got " + jsonKindOf(objects));
    if (objects.size() > static_cast<size_t>(kMaxObjects))
        failField("objects", std::to_string(objects.size()) + " objects, a level holds at most " +
                            std::to_string(kMaxObjects));
    for (size_t i = 0; i < objects.size(); ++i) readObject(objects[i], static_cast<int>(i), level);

    checkRestHeight(level);
    checkLaunchSpeed(level);
    checkObjects(level);
    return level;
}

}  // namespace

LevelDef parseLevel(std::string_view text, const std::string& source, int number) {
    const json doc = parseContentJson<LevelFileError>(text, source);
    try {
        return readLevel(doc, source, number);
    } catch (const LevelFieldProblem& p) {
        throw LevelFileError(contentProblem(source, p.where, p.what));
    } catch (const json::exception& e) {
        // The checks above ask before they read; this is the net under a missed one.
        throw LevelFileError(contentProblem(source, "", engine::jsonErrorDetail(e.what())));
    }
}

// A file with any other name, such as "draft.json", still loads and gets level number 0.
LevelDef loadLevelFile(const std::filesystem::path& file) {
    return parseLevel(readContentFile<LevelFileError>(file), file.string(),
                      levelNumberFromFileName(file.filename().string()).value_or(0));
}

std::optional<int> levelNumberFromFileName(const std::string& fileName) {
    // "level" + the number, zeros in front allowed, + ".json"; numbers 1 to 9999.
    constexpr std::string_view kStart = "level", kEnd = ".json";
    const std::string_view name = fileName;
    // "level.json" is exactly as long as start and end together and is turned away here, so at
    // least one character is left between them. Upper and lower case matter.
    if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd))
        return std::nullopt;
    std::string_view digits = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // Drops the leading zeros: "007" becomes "7". For "000" the search finds nothing and returns
    // npos, which min() cuts to the length, leaving an empty string that is refused next. So there
    // is no level 0.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // Counted after the zeros are gone, so "level00012.json" is 12. Four digits at most also keep
    // the sum below from overflowing an int.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int number = 0;
    for (char c : digits) number = number * 10 + (c - '0');
    return number;
}

std::vector<LevelDef> loadLevelFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) throw LevelFileError(folder.string() + ": no such folder");
    std::map<int, std::filesystem::path> files;
    // A folder that cannot be listed (no read permission, an I/O error) is bad content,
    // named, like a missing one: not an internal error.
    auto listingFailed = [&] { return LevelFileError(folder.string() + ": cannot list the folder: " + ec.message()); };
    for (std::filesystem::directory_iterator at(folder, ec), end;; at.increment(ec)) {
        if (ec) throw listingFailed();
        if (at == end) break;
        const auto& entry = *at;
        auto n = levelNumberFromFileName(entry.path().filename().string());
        if (!n) continue;
        if (auto [it, fresh] = files.emplace(*n, entry.path()); !fresh)
            throw LevelFileError(entry.path().string() + ": level " + std::to_string(*n) + " is also " +
                                 it->second.filename().string());
    }
    std::vector<LevelDef> levels;
    for (const auto& [n, path] : files) levels.push_back(loadLevelFile(path));
    return levels;
}

std::span<const std::string_view> levelObjectTypes() {
    // Static because the span does not own the names: it must point at a vector that outlives the
    // call.
    static const std::vector<std::string_view> names = typeNames();
    return names;
}

}  // namespace game
