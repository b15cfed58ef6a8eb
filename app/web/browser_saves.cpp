#include "app/web/browser_saves.h"

#include "app/web/browser_storage.h"
#include "game/common/pref_keys.h"

namespace app::web {
namespace {

struct Saves {
    engine::PrefStore* prefs = nullptr;
    bool askedToKeep = false;
};

Saves& saves() {
    static Saves s;
    return s;
}

void stored() {
    Saves& s = saves();
    if (!s.askedToKeep && s.prefs->getInt(game::keys::kLevelReached, 1) >= 2) {
        s.askedToKeep = true;
        keepStorage();
    }
}

}  // namespace

void keepPreferencesInBrowserStorage(engine::PrefStore& prefs, const std::filesystem::path& file) {
    saves().prefs = &prefs;
    mergeFile(file.filename().string(), FileMerge{[](std::optional<std::string_view>) { return std::nullopt; }, stored});
}

}  // namespace app::web
