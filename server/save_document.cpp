/*
 * Walks a save document entry by entry and stops at the first problem, returned as text for the
 * client. Each entry must hold one typed value, and its kind picks the check that applies. The
 * size of the whole document is left to putSave.
 */
#include "server/save_document.h"

#include <algorithm>
#include <limits>

#include "game/rules/service_rules.h"

namespace server {

namespace {
constexpr std::size_t kMaxKeyBytes = 256;
constexpr std::size_t kMaxStringBytes = 4096;
}  // namespace

std::optional<std::string> documentProblem(const nlohmann::json& document) {
    if (!document.is_object()) return std::string("document: expected an object");
    for (const auto& [key, entry] : document.items()) {
        std::string where = "document." + key.substr(0, 64) + ": ";
        if (key.empty() || key.size() > kMaxKeyBytes)
            return "document: a key of " + std::to_string(key.size()) + " bytes (1 to 256)";
        // The size test also makes entry.begin() below valid.
        if (!entry.is_object() || entry.size() != 1)
            return where + "expected one of {\"int\": n}, {\"float\": x}, {\"string\": s}";
        const std::string& kind = entry.begin().key();
        const nlohmann::json& value = entry.begin().value();
        if (kind == "int") {
            if (!value.is_number_integer()) return where + "int: expected a whole number";
            // Values above INT64_MAX are clamped before the cast: 18446744073709551615 would
            // otherwise turn into -1 and pass the range check below.
            int64_t n = value.is_number_unsigned()
                            ? static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
                            : value.get<int64_t>();
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                return where + "int: out of the 32-bit range";
        } else if (kind == "float") {
            // JSON has no literals for the infinities or NaN, so these three arrive as strings.
            bool special = value.is_string() &&
                           (value == "inf" || value == "-inf" || value == "nan");
            if (!value.is_number() && !special) return where + "float: expected a number, \"inf\", \"-inf\" or \"nan\"";
        } else if (kind == "string") {
            if (!value.is_string()) return where + "string: expected text";
            // Counts bytes, so text outside ASCII reaches the bound with fewer characters.
            if (value.get_ref<const std::string&>().size() > kMaxStringBytes)
                return where + "string: longer than 4096 bytes";
        } else {
            return where + "unknown kind \"" + kind.substr(0, 32) + "\" (int, float or string)";
        }
    }
    return std::nullopt;
}

}  // namespace server
