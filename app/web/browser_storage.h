#pragma once
// The browser keeps files only in its own storage (IndexedDB): emscripten's file system
// lives in memory and is gone with the page. The preference folder is mounted from that
// storage before the game starts and copied back to it after every file the game writes
// there (each flush of the preference store, each game-services save, a broken file kept
// aside), so a reload or a closed tab keeps everything that was flushed.
#include <functional>

namespace app::web {

// Mounts `folder` from the browser's storage and reads it back; `ready` runs once that
// is done (also when the storage cannot be read: the game then starts on defaults and
// says so in the log, as natively with an unreadable folder).
void mountPersistentFolder(const char* folder, std::function<void()> ready);

// Copies the mounted folder to the browser's storage now; a copy already under way is
// followed by one more, so the last write always lands.
void syncToBrowserStorage();

}  // namespace app::web
