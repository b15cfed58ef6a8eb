/*
 * Carries calls between the game and the page's storage script: the app::web functions go out to
 * JavaScript, and the exported functions come back in from it. Both directions meet in one static
 * Storage object, which holds the start callback, the merge hooks by file name and the last merged
 * text. Callback and hook are stored before the script is told of the folder or the file, so a
 * call back finds them in place.
 */
#include "app/web/browser_storage.h"

#include <emscripten.h>

#include <map>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

// web/browser_storage.js
extern "C" {
void velmora_storage_open(const char* folder);
void velmora_storage_merge_file(const char* name);
void velmora_storage_file_changed(const char* path);
void velmora_storage_closing(int closing);
int velmora_storage_unsaved();
void velmora_storage_keep();
}

namespace app::web {
namespace {

struct Storage {
    std::function<void()> ready;
    // std::less<> lets find take a string_view, so a lookup from a C string builds no std::string.
    std::map<std::string, FileMerge, std::less<>> merges;
    std::string merged;  // the last merge's text, handed to the page
};

Storage& storage() {
    static Storage s;
    return s;
}

}  // namespace

void mountPersistentFolder(const char* folder, std::function<void()> ready) {
    storage().ready = std::move(ready);
    engine::setStateFileListener([](const std::filesystem::path& path) { velmora_storage_file_changed(path.c_str()); });
    velmora_storage_open(folder);
}

bool browserStorageUnsaved() { return velmora_storage_unsaved() != 0; }

void setPageClosing(bool closing) { velmora_storage_closing(closing ? 1 : 0); }

void mergeFile(const std::string& name, FileMerge merge) {
    storage().merges[name] = std::move(merge);
    velmora_storage_merge_file(name.c_str());
}

void keepStorage() { velmora_storage_keep(); }

}  // namespace app::web

using app::web::storage;

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_storage_ready(const char* problem) {
    // Null and empty both mean no problem; ready runs below in either case.
    if (problem && *problem)
        engine::LogError(std::string(problem) + ": progress can't be kept in this browser, the game starts from defaults");
    // Moved into a local first, so the callback stays alive through its own call even if that call
    // mounts again and assigns a new one.
    if (auto ready = std::move(storage().ready)) ready();
}

// nullptr: store the file as it is.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_storage_merge(const char* name, const char* theirs) {
    auto it = storage().merges.find(std::string_view(name ? name : ""));
    if (it == storage().merges.end() || !it->second.merge) return nullptr;
    // A null `theirs` becomes nullopt, no stored record, which the hook can tell apart from a
    // record with empty text.
    std::optional<std::string> text =
        it->second.merge(theirs ? std::optional<std::string_view>(theirs) : std::nullopt);
    if (!text) return nullptr;
    // The returned pointer has to outlive this call, so the text is kept in Storage; the next
    // merge that yields text overwrites it.
    storage().merged = std::move(*text);
    return storage().merged.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_storage_stored(const char* name) {
    auto it = storage().merges.find(std::string_view(name ? name : ""));
    if (it != storage().merges.end() && it->second.stored) it->second.stored();
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_storage_failed(const char* text) {
    engine::LogError(std::string(text ? text : "saving to the browser's storage failed") +
                     "; the game keeps playing and tries again every few seconds");
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_storage_works_again() {
    engine::Log("saving to the browser's storage works again");
}
