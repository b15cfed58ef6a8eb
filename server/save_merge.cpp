#include "server/save_merge.h"

#include <regex>
#include <string>

namespace server {

namespace {

// Until the game's own table of merge rules is a library the server can link, these are
// its only-grow rules, kept in this one place: progress only grows (highest level, best
// stars per level, the star total, the kit's highest level); a ball once owned stays owned;
// everything else is the latest, which is the device putting now. Keys only one side has
// are kept.
enum class Rule { Latest, Highest, Owned };

Rule ruleFor(const std::string& key) {
    static const std::regex kStar("star[0-9]+");
    static const std::regex kBall("ball[0-9]+");
    if (key == "levelReached" || key == "Star_" || key == "MaxLvl" || std::regex_match(key, kStar))
        return Rule::Highest;
    if (std::regex_match(key, kBall)) return Rule::Owned;
    return Rule::Latest;
}

bool isInt(const nlohmann::json& entry) { return entry.contains("int"); }

}  // namespace

nlohmann::json mergeSave(const nlohmann::json& stored, const nlohmann::json& incoming) {
    nlohmann::json out = stored;
    for (const auto& [key, entry] : incoming.items()) {
        auto old = stored.find(key);
        if (old == stored.end()) {
            out[key] = entry;
            continue;
        }
        switch (ruleFor(key)) {
            case Rule::Highest:
                if (isInt(entry) && isInt(*old) && old->at("int").get<int64_t>() >= entry.at("int").get<int64_t>())
                    out[key] = *old;
                else out[key] = entry;
                break;
            case Rule::Owned:
                if (old->contains("string") && old->at("string") == "isAvailable") out[key] = *old;
                else out[key] = entry;
                break;
            case Rule::Latest: out[key] = entry; break;
        }
    }
    return out;
}

}  // namespace server
