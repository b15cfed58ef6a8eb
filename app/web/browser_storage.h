#pragma once
// The browser keeps files only in its own storage (IndexedDB): emscripten's file system
// lives in memory and is gone with the page. Each state file of the data folder is one
// record there (web/browser_storage.js): all are read into the folder before the game
// starts, and each file the game writes (a flush of the preference store, a
// game-services save, a broken file kept aside) is written as its own record, started on
// the frame it changed. A tab closed right after a clear keeps it.
//
// Storage that is missing, refused or failing never stops the start: the game plays on
// defaults, the page says once that progress can't be kept, and browserStorageUnsaved()
// (the state dump's "unsaved") is true; a failed write is tried again every few seconds
// until it works, and unsaved turns false then.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app::web {

// Reads `folder`'s records from the browser's storage into it; `ready` runs once that is
// done, also when the storage cannot be used.
void mountPersistentFolder(const char* folder, std::function<void()> ready);

// The browser's storage is behind the files: it cannot be used, or a write failed and
// waits for its retry.
bool browserStorageUnsaved();

// The page is being hidden or put away: writes start at once, without waiting for the
// lock across tabs, and what is pending starts now.
void setPageClosing(bool closing);

// A file of the folder whose stored record is merged with what this tab holds instead of
// replaced (the preferences, which other tabs write too). `merge` runs inside the write's
// transaction with the stored record's text (nullopt: none) and returns the text to store
// (nullopt: the file as it is); `stored` runs once that write has completed.
struct FileMerge {
    std::function<std::optional<std::string>(std::optional<std::string_view> theirs)> merge;
    std::function<void()> stored;
};
void mergeFile(const std::string& name, FileMerge merge);

// Asks the browser, once, never to evict the stored records (navigator.storage.persist).
void keepStorage();

}  // namespace app::web
