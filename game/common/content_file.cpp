#include "game/common/content_file.h"

namespace game {

std::string memberPlace(std::string_view place, std::string_view name) {
    return place.empty() ? std::string(name) : std::string(place) + "." + std::string(name);
}

std::string contentProblem(std::string_view source, std::string_view place, std::string_view problem) {
    std::string text(source);
    text += ": ";
    if (!place.empty()) text += std::string(place) + ": ";
    text += problem;
    // Names and texts quoted from the file may hold any character; the message stays one
    // line, with control characters written as escapes.
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u >= 0x20 && u != 0x7f) {
                    out += c;
                } else {
                    out += "\\x";
                    out += "0123456789abcdef"[u >> 4];
                    out += "0123456789abcdef"[u & 15];
                }
        }
    }
    return out;
}

}  // namespace game
