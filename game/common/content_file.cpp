#include "game/common/content_file.h"

#include <fstream>
#include <sstream>

namespace game {

std::optional<std::string> readTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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

std::string syntaxErrorDetail(std::string_view message) {
    const size_t error = message.find("parse error");
    const size_t colon = error == std::string_view::npos ? error : message.find(": ", error);
    return std::string(colon == std::string_view::npos ? message : message.substr(colon + 2));
}

std::string memberPlace(std::string_view place, std::string_view name) {
    return place.empty() ? std::string(name) : std::string(place) + "." + std::string(name);
}

std::string contentProblem(std::string_view source, std::string_view place, std::string_view problem) {
    std::string out(source);
    out += ": ";
    if (!place.empty()) out += std::string(place) + ": ";
    out += problem;
    return out;
}

}  // namespace game
