/*
 * Keeps a folder in the browser's IndexedDB: mounting reads it into memory and then calls back,
 * and later syncs write it out again. Both are asynchronous, so the game must wait for the
 * callback before it reads its files.
 */
#include "app/web/browser_storage.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace app::web {
namespace {

// Holds the callback between the mount and the exported function, which receives only an error
// text from JavaScript.
std::function<void()>& onReady() {
    static std::function<void()> ready;
    return ready;
}

// The JavaScript side: IDBFS is emscripten's IndexedDB-backed file system. Errors are
// handed back as text so the game's log names them.
EM_JS(void, velmora_mount_idbfs, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        // mkdir throws if the folder already exists, which is no obstacle to mounting.
        FS.mkdir(path);
    } catch (e) {
    }
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        const text = err ? String(err.message || err) : "";
        // One byte more for the closing zero: "abc" needs 4. The text is freed right after the
        // call, so the C++ side must not keep the pointer.
        const bytes = lengthBytesUTF8(text) + 1;
        const at = _malloc(bytes);
        stringToUTF8(text, at, bytes);
        _velmora_storage_ready(at);
        _free(at);
    });
});

EM_JS(void, velmora_sync_idbfs, (), {
    const state = Module.velmoraSync || (Module.velmoraSync = {busy: false, again: false});
    if (state.busy) {
        // Requests during a running sync are merged: five of them lead to one more pass, which
        // picks up the latest files.
        state.again = true;
        return;
    }
    const run = function() {
        state.busy = true;
        state.again = false;
        FS.syncfs(false, function(err) {
            state.busy = false;
            if (err) console.error("velmora: saving to the browser's storage failed: " + (err.message || err));
            if (state.again) run();
            else if (Module.onStorageSynced) Module.onStorageSynced();
        });
    };
    run();
});

}  // namespace

// The callback is stored before the mount starts, because the mount's completion looks for it.
void mountPersistentFolder(const char* folder, std::function<void()> ready) {
    onReady() = std::move(ready);
    engine::setStateFileListener([](const std::filesystem::path&) { syncToBrowserStorage(); });
    velmora_mount_idbfs(folder);
}

void syncToBrowserStorage() { velmora_sync_idbfs(); }

}  // namespace app::web

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_storage_ready(const char* error) {
    if (error && *error)
        engine::LogError(std::string("the browser's storage could not be read (") + error +
                         "): progress starts from defaults and may not be kept");
    // Runs after a read error too, so the game still starts.
    if (auto ready = std::move(app::web::onReady())) ready();
}
