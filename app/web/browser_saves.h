#pragma once
// The preferences across tabs: two tabs of the game on one save (one browser profile)
// each keep the other's clears and purchases. Every write of the record prefs.json reads
// the stored record back inside its transaction (browser_storage.h: readwrite
// transactions on one store never overlap, in any tab); when another tab has written
// since this one last read or wrote it, this tab's state and that record are put together
// by the game's save merge (game::rules::mergeSave, base: the record as this tab last knew
// it), the store takes the result in (PrefStore::saveOnto) and that is what is stored.
//
// After the first clear (levelReached 2 or more in a stored save) the browser is asked,
// once, to keep the storage for good (navigator.storage.persist), so it is not evicted.
#include <filesystem>

#include "engine/platform/pref_store.h"

namespace app::web {

// For the store opened on `file` (its folder mounted from the browser's storage); the
// record as read at the start is what this tab last read.
void keepPreferencesInBrowserStorage(engine::PrefStore& prefs, const std::filesystem::path& file);

}  // namespace app::web
