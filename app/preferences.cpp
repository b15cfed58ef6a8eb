#include "app/preferences.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "game/rules/save_merge.h"

namespace app {

engine::PrefStore& installPreferences(engine::Engine& engine, const engine::CommandLine& options) {
    engine::PrefStore& store = engine.addSubsystem(std::make_unique<engine::PrefsService>()).store();
    // Another window of the game may save into the same folder: each save puts this run's
    // changes onto the newest stored state by the game's rules.
    store.setMergeRules(game::rules::mergeSave);
    std::filesystem::path dir = options.dataDir ? *options.dataDir : engine::PrefStore::defaultFolder();
    if (dir.empty())
        engine::LogError("no per-user data folder: preferences are kept in memory for this run");
    else
        store.open(dir);
    return store;
}

}  // namespace app
