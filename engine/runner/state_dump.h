#pragma once
// The --dump-state file: what tests and tools read after a run.
//
//   { "scene": build index, "frame": frames run,
//     "prefs": { key: value, ... }         every stored preference (int, float or string)
//     "log": [ line, ... ]                 every diagnostic line, in order
//     "errors": [ line, ... ]              the error lines among them
//     "shown": [ name, ... ]               active objects carrying a panel, image, text or button
//     "texts": { object name: text, ... }  what each text object shows
//     "counters": { ... },                 lifeTotal, BottleTotal, GameOver, timeLeft in a level
//     "bottles": [ { "name", "position": [x, y], "onScreen" }, ... ]
//                                          every target bottle still standing in a level
//     "unsaved": true/false }              the last save of a state file (preferences, the
//                                          game services' data) failed: the disk is behind
//
// The parts the engine core cannot see (preferences, UI, game counters) come from the
// host as plain values, so this knows neither the store nor the UI.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

struct StateDumpParts {
    nlohmann::json prefs = nlohmann::json::object();
    std::vector<std::string> shown;
    std::map<std::string, std::string> texts;
    nlohmann::json counters = nlohmann::json::object();
    nlohmann::json bottles = nlohmann::json::array();
    bool unsaved = false;
};

nlohmann::json makeStateDump(int sceneIndex, uint64_t frame, const StateDumpParts& parts,
                             const std::vector<LogLine>& log);

// A preference in the store's file form ({"int": 3}, {"float": 0.5}, {"string": "x"})
// as the plain value the dump shows (3, 0.5, "x"); other forms are passed through.
nlohmann::json plainPrefValue(const nlohmann::json& fileForm);

// Writes the dump (pretty-printed; text that is not UTF-8 is replaced, never thrown on).
// The error text, empty on success.
std::string writeStateDump(const std::filesystem::path& file, const nlohmann::json& dump);

}  // namespace engine
