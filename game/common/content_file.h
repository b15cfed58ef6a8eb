#pragma once
// What the readers of the game's JSON content (levels, menus, store, services) have in
// common: a file's whole text, where in it a JSON syntax error stands, and one way of
// saying what is wrong where ("content/store.json: pages[1][0].price: ...").
// Each reader keeps its own error type and its own checks of the values.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// The file's text, byte for byte; nothing when it cannot be opened.
std::optional<std::string> readTextFile(const std::filesystem::path& file);

// The file's text, or Error("PATH: cannot be read").
template <class Error>
std::string readContentFile(const std::filesystem::path& file) {
    std::optional<std::string> text = readTextFile(file);
    if (!text) throw Error(file.string() + ": cannot be read");
    return std::move(*text);
}

// "LINE:COLUMN" (both from 1) of the byte a JSON parse error reports (nlohmann's
// parse_error::byte, which counts from 1); a newline starts the next line.
std::string lineAndColumn(std::string_view text, std::size_t byte);

// What a JSON parser's message says went wrong, without the parser's own prefix and
// position ("[json.exception.parse_error.101] parse error at line 3, column 5: syntax
// error while parsing ..." -> "syntax error while parsing ..."): the reader names the
// position as LINE:COLUMN itself. The rest, the text last read included, is kept whole.
std::string syntaxErrorDetail(std::string_view parserMessage);

// "PLACE.NAME", or just NAME at the top of the document.
std::string memberPlace(std::string_view place, std::string_view name);

// "SOURCE: PLACE: PROBLEM", or "SOURCE: PROBLEM" when the place is the whole document.
std::string contentProblem(std::string_view source, std::string_view place, std::string_view problem);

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
