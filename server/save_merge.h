#pragma once
// The one place the server merges saves of a player: what a device puts (mine), the
// stored save it started from (base) and the newest stored save (theirs). The result is
// what is stored and what the device takes as its new state. It is the game's one save
// merge (game/rules/save_merge.h): what a device and the cloud do to a save meet as two
// windows on one data folder meet.
#include <nlohmann/json.hpp>

namespace server {

// All three pass documentProblem (save_document.h); so does the result. base {} is the
// state before anything was played.
nlohmann::json mergeSave(const nlohmann::json& base, const nlohmann::json& mine, const nlohmann::json& theirs);

}  // namespace server
