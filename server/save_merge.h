#pragma once
// The one place the server merges two saves of a player: the stored document and the one
// a device puts. The result is what is stored and what the device takes as its new state.
#include <nlohmann/json.hpp>

namespace server {

// Both documents pass documentProblem (save_document.h); so does the result.
nlohmann::json mergeSave(const nlohmann::json& stored, const nlohmann::json& incoming);

}  // namespace server
