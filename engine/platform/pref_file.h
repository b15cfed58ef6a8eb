#pragma once
// The preference file's form, read and written whole:
//   {
//     "version": 1,
//     "values": {
//       "coins": {"int": 120},
//       "TotalScore": {"float": 0.1},
//       "ball1": {"string": "isAvailable"}
//     }
//   }
// A later build may add members anywhere: beside "version" and "values", beside a value
// in its entry ({"int": 7, "since": 3}), or whole entries of a kind this build does not
// know ({"bool": true}). All of them are kept as they were by every save of this build
// (the store works on the stored entries, not on a copy rebuilt from its values); such an
// entry reads as absent here. A different "version" is refused rather than guessed at.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace engine::pref_file {

using Value = std::variant<int, float, std::string>;

// See PrefStore::kMaxKeyBytes / kMaxStringBytes: a file holding longer ones is broken.
inline constexpr std::size_t kMaxKeyBytes = 256;
inline constexpr std::size_t kMaxStringBytes = 4096;

struct Contents {
    nlohmann::json values = nlohmann::json::object();  // key -> entry, as stored
    nlohmann::json extras = nlohmann::json::object();  // the file's other members
};

// Reads a file's text into `out`. Returns what is wrong with it, naming the place or the
// key ("at 3:7: ...", "int \"coins\" holds ..."), or an empty text when it reads.
std::string decode(const std::string& text, Contents& out);
// One key a line, version first. Text that is not UTF-8 cannot go into JSON; it is
// written with U+FFFD in place of the bad bytes rather than failing the whole save.
std::string encode(const Contents& contents);

// The value of an entry that decode accepted; nothing for a later build's kind.
std::optional<Value> valueOf(const std::string& key, const nlohmann::json& entry);
// The entry holding `value`: `stored` (the key's stored entry, may be null) with its value
// replaced, so a later build's members beside it stay; a fresh one where it held none or
// another kind.
nlohmann::json entryFor(const Value& value, const nlohmann::json* stored);
// The same entry, floats by their sign too (json's == takes -0.0 for 0.0).
bool sameEntry(const nlohmann::json& a, const nlohmann::json& b);
// The entry alone, as the state dump shows it: {"int": 3}, {"float": "inf"}, ...
nlohmann::json plainEntry(const Value& value);

}  // namespace engine::pref_file
