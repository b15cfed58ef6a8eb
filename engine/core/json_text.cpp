#include "engine/core/json_text.h"

#include <optional>

namespace engine {
namespace {

using nlohmann::json;

// The 1-based offset of the bracket that opens level maxDepth + 1, if any. Brackets inside
// strings do not count. On any text the parser accepts up to some point, this sees the
// same structure the parser does up to that point, so the parser never gets deeper.
std::optional<std::size_t> tooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The parser's own tree builder, told to keep the first error instead of throwing it:
// out-of-range numbers are reported here too, with the place where they stand.
class Builder : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit Builder(json& root) : json_sax_dom_parser(root, /*allow_exceptions=*/false) {}

    template <class Exception>
    bool parse_error(std::size_t byte, const std::string& /*lastToken*/, const Exception& e) {
        if (problem.empty()) {
            at = byte;
            problem = jsonErrorDetail(e.what());
            if (problem.empty()) problem = "not valid JSON";
        }
        return false;
    }

    std::size_t at = 0;
    std::string problem;
};

}  // namespace

JsonText readJsonText(std::string_view text, int maxDepth) {
    JsonText out;
    if (auto at = tooDeepAt(text, maxDepth)) {
        out.place = lineAndColumn(text, *at);
        out.problem = "nested deeper than " + std::to_string(maxDepth) + " arrays and objects";
        return out;
    }
    Builder builder(out.value);
    const bool parsed = json::sax_parse(text.begin(), text.end(), &builder);
    if (parsed && builder.problem.empty()) return out;
    out.value = nullptr;
    out.place = lineAndColumn(text, builder.at);
    out.problem = builder.problem.empty() ? "not valid JSON" : builder.problem;
    return out;
}

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

std::string jsonErrorDetail(std::string_view message) {
    if (message.starts_with("[json.exception.")) {
        const std::size_t close = message.find("] ");
        if (close != std::string_view::npos) message.remove_prefix(close + 2);
    }
    if (message.starts_with("parse error")) {
        const std::size_t colon = message.find(": ");
        if (colon != std::string_view::npos) message.remove_prefix(colon + 2);
    }
    return std::string(message);
}

}  // namespace engine
