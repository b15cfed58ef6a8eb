#include "app/web/browser_saves.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/web/browser_storage.h"
#include "engine/platform/atomic_file.h"
#include "game/common/pref_keys.h"
#include "game/rules/save_merge.h"

namespace app::web {
namespace {

struct Saves {
    engine::PrefStore* prefs = nullptr;
    std::filesystem::path file;
    std::optional<std::string> known;  // the stored record as this tab last read or wrote it
    std::string writing;               // what the write under way stores
    bool askedToKeep = false;
};

Saves& saves() {
    static Saves s;
    return s;
}

std::optional<std::string> fileText(const std::filesystem::path& file) {
    engine::FileReadResult read = engine::readWholeFile(file, engine::kMaxStateFileBytes);
    if (read.status != engine::FileReadResult::Status::Ok) return std::nullopt;
    return std::move(read.content);
}

// A stored text's values object; empty when there is none or it does not read.
nlohmann::json valuesOf(const std::optional<std::string>& text) {
    if (!text) return nlohmann::json::object();
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) return nlohmann::json::object();
    return doc["values"];
}

std::optional<std::string> merge(std::optional<std::string_view> theirsView) {
    Saves& s = saves();
    std::optional<std::string> theirs;
    if (theirsView) theirs.emplace(*theirsView);
    if (theirs && theirs != s.known) {
        // Another tab wrote since this one last read or wrote the record. The merge's base
        // is that record, not the page's own file: the store's saves to the file (every
        // changed frame) never reached the other tabs, so they are this tab's own doing.
        const nlohmann::json merged = game::rules::mergeSave(valuesOf(s.known), s.prefs->values(), valuesOf(theirs));
        // Saved onto the merged values, the store takes them as they are: everything in
        // them is at least what it holds, so its own merge keeps them.
        s.prefs->saveOnto(nlohmann::json{{"version", 1}, {"values", merged}}.dump());
    }
    s.writing = fileText(s.file).value_or("");
    return s.writing;
}

void stored() {
    Saves& s = saves();
    s.known = s.writing;
    if (!s.askedToKeep && s.prefs->getInt(game::keys::kLevelReached, 1) >= 2) {
        s.askedToKeep = true;
        keepStorage();
    }
}

}  // namespace

void keepPreferencesInBrowserStorage(engine::PrefStore& prefs, const std::filesystem::path& file) {
    Saves& s = saves();
    s.prefs = &prefs;
    s.file = file;
    s.known = fileText(file);
    mergeFile(file.filename().string(), FileMerge{merge, stored});
}

}  // namespace app::web
