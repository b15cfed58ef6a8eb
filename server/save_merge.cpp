#include "server/save_merge.h"

#include "game/rules/save_merge.h"

namespace server {

// The game's own save merge, the one the preference store and the browser build use: the
// server keeps no rules of its own. One thing is the server's: a put may carry only some
// of the keys (a device that lost its data folder, a client sending what it changed).
// The preference store never deletes a key, so a key the put leaves out is one the device
// did not change: it is taken from the base before merging, and nothing is ever dropped.
nlohmann::json mergeSave(const nlohmann::json& base, const nlohmann::json& mine, const nlohmann::json& theirs) {
    nlohmann::json full = mine;
    for (const auto& [key, entry] : base.items())
        if (!full.contains(key)) full[key] = entry;
    return game::rules::mergeSave(base, full, theirs);
}

}  // namespace server
