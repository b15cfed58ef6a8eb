#pragma once
// The game's save merge: how two writers of one save (two windows or processes on one
// data folder, two browser tabs, a device and its cloud copy) are put together so that
// neither undoes the other. Pure: the standard library and nlohmann-json only, so the
// engine's preference store, the browser build and the services server all call this one
// function.
//
// A save is the preference file's "values" object: key -> entry, an entry being
// {"int": n}, {"float": x} or {"string": s} (an entry may carry members of a later build
// beside its value; they travel with it).
//
// The merge is three-way:
//   base   — the stored state this side started from or last read (or wrote),
//   mine   — this side's state now (base plus what this side did since),
//   theirs — the newest stored state (base plus what others did since).
// An absent base (null, an empty object) and a key missing from base both mean "the state
// before anything was played": every key at its default, so for a counter everything that
// side holds counts as its own doing (coins: theirs + mine). That is right for a first
// save into a folder that has no file yet and for two devices that never shared a save; a
// caller that knows a shared history must pass it, or a counter is added twice.
//
// Rules by key (mergeRuleFor):
//   Sum     "coins", "retryad", "nextad", "shots": amounts earned and spent add up:
//           theirs + (mine - base), clamped to the int range.
//   Grows   "levelReached", "star"+N: only grow: the greater of mine and theirs.
//   Owned   "ball"+N: a union: "isAvailable" on either side stays.
//   Marker  "adss", "help5", "tip_" + a kind: a first-run marker once set stays set.
//   Total   "Star_": the sum of best stars: theirs' total moved by what the merge changed
//           in theirs' "star"+N keys (so it stays the sum of the merged bests).
//   Latest  everything else ("Ballno", "Sound", "Music", the gift time, the kit's keys,
//           keys this build does not know): mine where this side changed it since base,
//           else theirs. A key mine lacks counts as unchanged (never as removed).
// A key whose entries are not of the rule's kind (an int rule meeting a string, a later
// build's kind) is merged by Latest. A key absent on the side a rule picks stays absent.
// A key only one side has changed since base always ends as that side left it except
// under Grows, Owned and Marker, which never go back. Keys are never removed.
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::rules {

enum class MergeRule { Latest, Sum, Grows, Owned, Marker, Total };

MergeRule mergeRuleFor(std::string_view key);

// Every argument is a values object (a non-object counts as empty). Returns the merged
// values object.
nlohmann::json mergeSave(const nlohmann::json& base, const nlohmann::json& mine, const nlohmann::json& theirs);

}  // namespace game::rules
