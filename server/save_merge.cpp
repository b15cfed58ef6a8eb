#include "server/save_merge.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

namespace server {

namespace {

// Until the game's own table of merge rules (game/rules) lands, its rules are kept here,
// in this one place: progress only grows (highest level, best stars per level, the kit's
// highest level); a ball once owned stays owned; coins add up what each side earned and
// spent since the base; everything else is mine where I changed it, else theirs. Keys
// only one side has are kept.
enum class Rule { Latest, Highest, Owned, Sum };

Rule ruleFor(const std::string& key) {
    static const std::regex kStar("star[0-9]+");
    static const std::regex kBall("ball[0-9]+");
    if (key == "levelReached" || key == "Star_" || key == "MaxLvl" || std::regex_match(key, kStar))
        return Rule::Highest;
    if (std::regex_match(key, kBall)) return Rule::Owned;
    if (key == "coins") return Rule::Sum;
    return Rule::Latest;
}

const nlohmann::json* find(const nlohmann::json& doc, const std::string& key) {
    auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
}

std::optional<int64_t> intOf(const nlohmann::json* entry) {
    if (!entry) return 0;  // a key never written reads as its default
    if (!entry->contains("int")) return std::nullopt;
    return entry->at("int").get<int64_t>();
}

}  // namespace

nlohmann::json mergeSave(const nlohmann::json& base, const nlohmann::json& mine, const nlohmann::json& theirs) {
    nlohmann::json out = theirs;
    for (const auto& [key, entry] : mine.items()) {
        const nlohmann::json* old = find(theirs, key);
        const nlohmann::json* was = find(base, key);
        if (!old) {
            out[key] = entry;
            continue;
        }
        auto m = intOf(&entry), t = intOf(old), b = intOf(was);
        switch (ruleFor(key)) {
            case Rule::Highest:
                if (m && t) out[key] = *m >= *t ? entry : *old;
                else if (!was || *was != entry) out[key] = entry;
                break;
            case Rule::Owned:
                if (!(old->contains("string") && old->at("string") == "isAvailable")) out[key] = entry;
                break;
            case Rule::Sum:
                if (m && t && b) {
                    int64_t sum = *t + (*m - *b);
                    sum = std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX);
                    out[key] = {{"int", sum}};
                } else if (!was || *was != entry) {
                    out[key] = entry;
                }
                break;
            case Rule::Latest:
                if (!was || *was != entry) out[key] = entry;
                break;
        }
    }
    return out;
}

}  // namespace server
