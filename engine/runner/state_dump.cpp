/*
 * Gathers the state of a run into one JSON object and writes it to disk. Building and writing are
 * separate steps, and a stream failure comes back as text.
 */
#include "engine/runner/state_dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

using nlohmann::json;

json makeStateDump(int sceneIndex, uint64_t frame, const StateDumpParts& parts, const std::vector<LogLine>& log) {
    json lines = json::array(), errors = json::array();
    for (const LogLine& l : log) {
        lines.push_back(l.text);
        // An error line lands in both lists, so "log" stays complete and in order.
        if (l.level == LogLine::Level::Error) errors.push_back(l.text);
    }
    json texts = json::object();
    for (const auto& [name, text] : parts.texts) texts[name] = text;
    // A part of the wrong JSON type becomes an empty container: null prefs are written as {}.
    return {
        {"scene", sceneIndex},
        {"frame", frame},
        {"prefs", parts.prefs.is_object() ? parts.prefs : json::object()},
        {"log", std::move(lines)},
        {"errors", std::move(errors)},
        {"shown", parts.shown},
        {"texts", std::move(texts)},
        {"counters", parts.counters.is_object() ? parts.counters : json::object()},
        {"bottles", parts.bottles.is_array() ? parts.bottles : json::array()},
        {"unsaved", parts.unsaved},
    };
}

json plainPrefValue(const json& fileForm) {
    // Exactly one member is required: {"int": 3} gives 3, while {"int": 3, "x": 1} comes back
    // whole.
    if (fileForm.is_object() && fileForm.size() == 1) {
        for (const char* kind : {"int", "float", "string"})
            if (fileForm.contains(kind)) return fileForm.at(kind);
    }
    return fileForm;
}

std::string writeStateDump(const std::filesystem::path& file, const json& dump) {
    std::string text = dump.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file.string() + ": " + std::strerror(errno);
    out << text;
    // Closing flushes the buffer, so a write that fails only now is still caught by the check
    // below.
    out.close();
    if (!out) return "cannot write " + file.string() + ": " + std::strerror(errno);
    return {};
}

}  // namespace engine
