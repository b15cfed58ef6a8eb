#pragma once
// Reading content/levels/levelNN.json into a LevelDef, checked in full before anything
// is built: a file that is not valid JSON, misses a field, has a field of the wrong
// kind, an unknown field or object type, or values that cannot make a playable level
// is refused with one line naming the file, the place and the problem:
//
//   content/levels/level03.json: objects[4].position: expected [x, y], two numbers
//   content/levels/level03.json:12:7: JSON syntax error: unexpected '}'
//
// The format itself is described in content/levels/README.md.
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/level_def.h"

namespace game {

class LevelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `source` names the text in messages (normally the file's path); `number` is stored
// in the Def as the level number.
LevelDef parseLevel(std::string_view text, const std::string& source, int number = 0);
LevelDef loadLevelFile(const std::filesystem::path& file);

// 7 for "level07.json" (and "level7.json"); nothing for any other name.
std::optional<int> levelNumberFromFileName(const std::string& fileName);

// Every levelNN.json in the folder, by level number; other files are left alone. Two
// files for one number ("level7.json" and "level07.json") are refused. Throws
// LevelFileError on the first file that does not pass.
std::vector<LevelDef> loadLevelFolder(const std::filesystem::path& folder);

// The object types of the "objects" list, as written in the files.
std::span<const std::string_view> levelObjectTypes();

}  // namespace game
