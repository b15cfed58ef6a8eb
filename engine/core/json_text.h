#pragma once
// Reading JSON text that comes from outside the program (saves, content files) without
// letting the text decide how deep the program recurses or which exception escapes.
//
// Every reader of such text goes through readJsonText: nesting deeper than
// kMaxJsonDepth is refused by a flat scan before the parser builds anything, so no later
// recursive walk (dump, compare, copy) can run out of stack on it; every parser failure,
// a number beyond a double ("1e400") included, comes back as a place and a problem
// instead of an exception.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another. The deepest real file (a level's object
// position) is 4; the limit leaves room for later formats and is far below what a
// recursive walk of a json value can take on any thread's stack.
inline constexpr int kMaxJsonDepth = 32;

struct JsonText {
    nlohmann::json value;  // when ok()
    std::string place;     // on failure: "LINE:COLUMN" of the byte where reading stopped
    std::string problem;   // on failure: what is wrong, without the parser's own prefix
    bool ok() const { return problem.empty(); }
};

JsonText readJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

// "LINE:COLUMN" (both from 1) of the byte at 1-based offset `byte` (the parser's count);
// a newline starts the next line.
std::string lineAndColumn(std::string_view text, std::size_t byte);

// What a JSON parser's message says went wrong, without its "[json.exception...] "
// prefix and, for syntax errors, its own "parse error at line 3, column 5: ": callers
// name the position themselves. The rest, the text last read included, is kept whole.
std::string jsonErrorDetail(std::string_view parserMessage);

}  // namespace engine
