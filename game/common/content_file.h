#pragma once
// What the readers of the game's JSON content (levels, menus, store, services) have in
// common: a file's whole text (bounded), its JSON with the place of any syntax error, and
// one way of saying what is wrong where ("content/store.json: pages[1][0].price: ...").
// Each reader keeps its own error type and its own checks of the values.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/platform/content.h"

namespace game {

// The file's text, byte for byte, or Error("PATH: cannot be read") when it is missing,
// else Error with what is wrong ("PATH: not a regular file", "PATH: larger than ...").
template <class Error>
std::string readContentFile(const std::filesystem::path& file) {
    engine::FileReadResult read = engine::readContentFile(file);
    if (read.status == engine::FileReadResult::Status::Ok) return std::move(read.content);
    if (read.status == engine::FileReadResult::Status::Missing) throw Error(file.string() + ": cannot be read");
    throw Error(read.error);
}

// "SOURCE: PLACE: PROBLEM", or "SOURCE: PROBLEM" when the place is the whole document;
// always one line (control characters from the file are written as \n, \x01 ...).
std::string contentProblem(std::string_view source, std::string_view place, std::string_view problem);

// The text as JSON, or Error("SOURCE:LINE:COLUMN: JSON syntax error: ..."), also for
// nesting too deep and numbers out of range (engine/core/json_text.h).
template <class Error>
nlohmann::json parseContentJson(std::string_view text, const std::string& source) {
    engine::JsonText json = engine::readJsonText(text);
    if (!json.ok()) throw Error(contentProblem(source + ":" + json.place, "", "JSON syntax error: " + json.problem));
    return std::move(json.value);
}

// "PLACE.NAME", or just NAME at the top of the document.
std::string memberPlace(std::string_view place, std::string_view name);


// Reads one document named `source` in messages; fail() throws Error with the place.
template <class Error>
class ContentReader {
public:
    explicit ContentReader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void fail(const std::string& place, const std::string& problem) const {
        throw Error(contentProblem(source_, place, problem));
    }

private:
    std::string source_;
};

}  // namespace game
