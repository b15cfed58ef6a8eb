#pragma once
// The run's preference store: engine::PrefsService, so the game's Prefs calls reach it
// and its end-of-frame write happens after the frame's deferred work, every frame.
#include "engine/core/engine.h"
#include "engine/platform/pref_store.h"
#include "engine/runner/command_line.h"

namespace app {

// Opens the store in --data-dir, else in the per-user data folder. A folder that cannot
// be used leaves the store in memory (logged by the store): the game still runs.
engine::PrefStore& installPreferences(engine::Engine& engine, const engine::CommandLine& options);

}  // namespace app
