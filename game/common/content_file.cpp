#include "game/common/content_file.h"

namespace game {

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
