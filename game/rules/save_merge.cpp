#include "game/rules/save_merge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace game::rules {
namespace {

using nlohmann::json;

// "star" + N and "ball" + N as the game forms them: decimal, no leading zeros.
bool isFamily(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
    std::string_view digits = key.substr(prefix.size());
    if (digits.front() == '0') return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const json* entryOf(const json& values, const std::string& key) {
    if (!values.is_object()) return nullptr;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

// The entry's value when it is of that kind and nothing else.
std::optional<int> intOf(const json* entry) {
    if (!entry || !entry->is_object() || entry->contains("float") || entry->contains("string")) return std::nullopt;
    auto it = entry->find("int");
    if (it == entry->end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) {
        auto u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::string> stringOf(const json* entry) {
    if (!entry || !entry->is_object() || entry->contains("int") || entry->contains("float")) return std::nullopt;
    auto it = entry->find("string");
    if (it == entry->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// json's == takes -0.0 for 0.0; a float the player's side moved between them is a change.
bool same(const json* a, const json* b) {
    if (!a || !b) return !a && !b;
    if (*a != *b) return false;
    if (!a->is_object()) return true;
    auto fa = a->find("float"), fb = b->find("float");
    if (fa == a->end() || fb == b->end() || !fa->is_number_float() || !fb->is_number_float()) return true;
    return std::signbit(fa->get<double>()) == std::signbit(fb->get<double>());
}

// Absent, or an int: what the int rules can work with.
bool intOrAbsent(const json* entry) { return !entry || intOf(entry).has_value(); }

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An entry holding `value`, keeping the members `like` carries beside its value.
json intEntry(const json* like, int value) {
    json out = like && like->is_object() ? *like : json::object();
    out["int"] = value;
    return out;
}

struct Sides {
    const json* base;
    const json* mine;
    const json* theirs;
};

// What this side changed since base. A key mine lacks is unchanged, not removed: the
// store never deletes a key, and a caller may send only what it holds.
bool changed(const Sides& s) { return s.mine && !same(s.mine, s.base); }

const json* latest(const Sides& s) { return changed(s) ? s.mine : s.theirs; }

std::optional<json> pick(const json* entry) {
    if (!entry) return std::nullopt;
    return *entry;
}

std::optional<json> mergeSum(const Sides& s) {
    if (!intOrAbsent(s.base) || !intOrAbsent(s.mine) || !intOrAbsent(s.theirs)) return pick(latest(s));
    if (!changed(s)) return pick(s.theirs);
    const std::int64_t total = std::int64_t{intOf(s.theirs).value_or(0)} + intOf(s.mine).value_or(0) -
                               intOf(s.base).value_or(0);
    return intEntry(s.theirs ? s.theirs : s.mine, clampToInt(total));
}

std::optional<json> mergeGrows(const Sides& s) {
    if (!intOrAbsent(s.mine) || !intOrAbsent(s.theirs)) return pick(latest(s));
    if (!s.mine || !s.theirs) return pick(s.mine ? s.mine : s.theirs);
    // On a tie theirs is kept as it is stored.
    return pick(*intOf(s.mine) > *intOf(s.theirs) ? s.mine : s.theirs);
}

std::optional<json> mergeOwned(const Sides& s) {
    constexpr std::string_view kOwned = "isAvailable";
    if (stringOf(s.theirs) == kOwned) return pick(s.theirs);
    if (stringOf(s.mine) == kOwned) return pick(s.mine);
    return pick(latest(s));
}

std::optional<json> mergeMarker(const Sides& s) {
    if (auto t = stringOf(s.theirs); t && !t->empty()) return pick(s.theirs);
    if (auto m = stringOf(s.mine); m && !m->empty()) return pick(s.mine);
    return pick(latest(s));
}

// "Star_" after every other key is merged: the stored total moves by what the merge did
// to the stored bests, as the star routine moves it (minus the old best, plus the new).
std::optional<json> mergeTotal(const Sides& s, const json& merged, const json& theirs) {
    if (!intOrAbsent(s.mine) || !intOrAbsent(s.theirs)) return pick(latest(s));
    // Every best theirs has is in the merge too (keys are never removed), so the merged
    // keys are all there is to count.
    std::int64_t moved = 0;
    for (const auto& [key, entry] : merged.items()) {
        if (!isFamily(key, "star")) continue;
        const json* t = entryOf(theirs, key);
        if (!intOf(&entry) || !intOrAbsent(t)) continue;
        moved += std::int64_t{*intOf(&entry)} - intOf(t).value_or(0);
    }
    if (moved == 0) return pick(latest(s));
    return intEntry(s.theirs ? s.theirs : s.mine, clampToInt(std::int64_t{intOf(s.theirs).value_or(0)} + moved));
}

}  // namespace

MergeRule mergeRuleFor(std::string_view key) {
    if (key == "coins" || key == "retryad" || key == "nextad" || key == "shots") return MergeRule::Sum;
    if (key == "levelReached" || isFamily(key, "star")) return MergeRule::Grows;
    if (isFamily(key, "ball")) return MergeRule::Owned;
    if (key == "adss" || key == "help5" || key.starts_with("tip_")) return MergeRule::Marker;
    if (key == "Star_") return MergeRule::Total;
    return MergeRule::Latest;
}

json mergeSave(const json& base, const json& mine, const json& theirs) {
    json merged = json::object();
    bool hasTotal = false;
    auto mergeKey = [&](const std::string& key) {
        if (merged.contains(key)) return;
        const MergeRule rule = mergeRuleFor(key);
        if (rule == MergeRule::Total) {
            hasTotal = true;
            return;
        }
        const Sides s{entryOf(base, key), entryOf(mine, key), entryOf(theirs, key)};
        std::optional<json> out;
        switch (rule) {
            case MergeRule::Sum: out = mergeSum(s); break;
            case MergeRule::Grows: out = mergeGrows(s); break;
            case MergeRule::Owned: out = mergeOwned(s); break;
            case MergeRule::Marker: out = mergeMarker(s); break;
            default: out = pick(latest(s)); break;
        }
        if (out) merged[key] = std::move(*out);
    };
    for (const json* side : {&mine, &theirs})
        if (side->is_object())
            for (const auto& item : side->items()) mergeKey(item.key());
    if (hasTotal) {
        const std::string key = "Star_";
        const Sides s{entryOf(base, key), entryOf(mine, key), entryOf(theirs, key)};
        if (std::optional<json> out = mergeTotal(s, merged, theirs)) merged[key] = std::move(*out);
    }
    return merged;
}

}  // namespace game::rules
