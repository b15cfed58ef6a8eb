#pragma once
// A cloud save's document: the preference store's state in its file form, an object of
// keys, each holding one typed value: {"coins": {"int": 120}, "Sound": {"int": 1},
// "QUARN_NEXT_DAILY_REWARD_TIME": {"string": "..."}} (floats as {"float": 0.5}, or "inf",
// "-inf", "nan"). The bounds are the store's own (key 256 bytes, text 4096 bytes) and
// the game's cap on the whole (game/rules).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

// What is wrong with the document, naming the key; nothing when it is good.
std::optional<std::string> documentProblem(const nlohmann::json& document);

}  // namespace server
