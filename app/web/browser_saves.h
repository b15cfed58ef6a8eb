#pragma once
// The preferences in the browser's storage: the record prefs.json is written through a
// merge hook of browser_storage.h, read back inside each write's transaction. After the
// first clear (levelReached 2 or more in a stored save) the browser is asked, once, to
// keep the storage for good (navigator.storage.persist), so it is not evicted.
#include <filesystem>

#include "engine/platform/pref_store.h"

namespace app::web {

// For the store opened on `file` (its folder mounted from the browser's storage).
void keepPreferencesInBrowserStorage(engine::PrefStore& prefs, const std::filesystem::path& file);

}  // namespace app::web
