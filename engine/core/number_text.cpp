#include "engine/core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

std::optional<float> parseFloat(std::string_view text) {
    std::string_view body = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.')) return std::nullopt;
    if (body.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    const std::string copy(text);  // strtof needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Fewer significant digits first: the correctly rounded decimal with the fewest digits
// that reads back as f is the shortest one there is. Nine digits always read back.
double shortestDecimal(float f) {
    char buf[32];
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
    }
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return std::strtod(buf, nullptr);
}

}  // namespace engine
