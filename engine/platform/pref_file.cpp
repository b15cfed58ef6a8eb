/*
 * Turns the preference file's text into JSON entries and back, and converts single entries to and
 * from typed values. Reading checks every entry with the same decoder that later serves single
 * lookups, but keeps the JSON itself, so members this code does not know survive into the next
 * write. Broken content is raised as an exception inside and leaves decode as a line of text, with
 * the caller's contents untouched. Writing lays the document out by hand to get one entry per
 * line.
 */
#include "engine/platform/pref_file.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/json_text.h"
#include "engine/core/number_text.h"

namespace engine::pref_file {
namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;
// The order must match the alternatives of Value, since kindName indexes this list with the
// variant's index. decodeEntry tells the kinds apart by their first letter, so those must differ.
constexpr const char* kKinds[] = {"int", "float", "string"};

// Carries a complaint from the decoders out to decode, which returns its text; valueOf turns it
// into an absent value.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Some of the found value for an error line; long garbage would drown the log.
std::string excerpt(const json& j) {
    constexpr size_t kMax = 60;
    std::string t = text(j);
    return t.size() <= kMax ? t : t.substr(0, kMax) + "...";
}

// The shortest decimal that reads back as the same float, so the file says 0.1 rather
// than 0.10000000149011612. The double is checked to come back exactly; where it would
// not, the float's exact double value is written instead. JSON has no inf or nan, so
// those are words.
json encodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    const double shortest = engine::shortestDecimal(f);
    // The range check matters at the top: FLT_MAX shortens to 3.4028235e38, which as a double lies
    // just above FLT_MAX, and decodeFloat would refuse it. The exact double is written in that
    // case.
    if (std::fabs(shortest) <= FLT_MAX && static_cast<float>(shortest) == f) return shortest;
    return static_cast<double>(f);
}

float decodeFloat(const json& j, const std::string& key) {
    if (j.is_string()) {
        const auto& word = j.get_ref<const std::string&>();
        if (word == "inf") return std::numeric_limits<float>::infinity();
        if (word == "-inf") return -std::numeric_limits<float>::infinity();
        if (word == "nan") return std::numeric_limits<float>::quiet_NaN();
    }
    // Any other word ends here too. A whole number is accepted, so {"float": 2} reads as 2.0.
    if (!j.is_number()) throw FormatError("float \"" + key + "\" holds " + excerpt(j) + ", not a number");
    double d = j.get<double>();
    // Written as a negated comparison so that a nan would fail it as well. 1e39 is refused rather
    // than becoming infinity.
    if (!(std::fabs(d) <= FLT_MAX)) throw FormatError("float \"" + key + "\" = " + excerpt(j) + " is out of range");
    return static_cast<float>(d);
}

int decodeInt(const json& j, const std::string& key) {
    bool fits = false;
    // Unsigned comes first because is_number_integer is true for unsigned numbers too. Read as
    // signed, 18446744073709551615 would turn into -1 and seem to fit. A number written 7.0 is a
    // float to the parser and is refused.
    if (j.is_number_unsigned()) {
        fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    if (!fits) throw FormatError("int \"" + key + "\" holds " + excerpt(j) + ", not a 32-bit integer");
    return static_cast<int>(j.get<std::int64_t>());
}

// The entry's known kind; null for an object that holds none (a later build's kind).
// Anything else is broken.
const char* kindOf(const std::string& key, const json& entry) {
    const char* kind = nullptr;
    if (entry.is_object()) {
        for (const char* k : kKinds) {
            if (!entry.contains(k)) continue;
            if (kind) throw FormatError("\"" + key + "\" has both \"" + kind + "\" and \"" + k + "\"");
            kind = k;
        }
    }
    // So {"bool": true} gives null and is left alone, while {} and a bare 7 are errors. {"int": 7,
    // "since": 3} has returned "int" by its one known member.
    if (!kind && (!entry.is_object() || entry.empty()))
        throw FormatError("\"" + key + "\" should be {\"int\"|\"float\"|\"string\": value}, found " + excerpt(entry));
    return kind;
}

// Two ways of having no value: nullopt for a kind not known here, an exception for a known kind
// with a bad value. decode lets the first pass and refuses the file for the second.
std::optional<Value> decodeEntry(const std::string& key, const json& entry) {
    const char* kind = kindOf(key, entry);
    if (!kind) return std::nullopt;
    const json& v = entry.at(kind);
    switch (kind[0]) {
        case 'i': return decodeInt(v, key);
        case 'f': return decodeFloat(v, key);
        default:
            if (!v.is_string()) throw FormatError("string \"" + key + "\" holds " + excerpt(v) + ", not a string");
            if (v.get_ref<const std::string&>().size() > kMaxStringBytes)
                throw FormatError("string \"" + key + "\" is longer than " + std::to_string(kMaxStringBytes) + " bytes");
            return v.get<std::string>();
    }
}

const char* kindName(const Value& value) { return kKinds[value.index()]; }

json encodedValue(const Value& value) {
    switch (value.index()) {
        case 0: return std::get<int>(value);
        case 1: return encodeFloat(std::get<float>(value));
        default: return std::get<std::string>(value);
    }
}

// {"int": 7, "since": 3}: the members in the file's order, a space after each colon.
std::string entryText(const json& entry) {
    std::string out = "{";
    const char* sep = "";
    for (const auto& [member, v] : entry.items()) {
        out += sep + text(member) + ": " + text(v);
        sep = ", ";
    }
    return out + "}";
}

}  // namespace

std::string decode(const std::string& fileText, Contents& out) {
    try {
        JsonText read = readJsonText(fileText);
        if (!read.ok()) return "at " + read.place + ": " + read.problem;
        json& doc = read.value;
        if (!doc.is_object()) return "the file is " + excerpt(doc) + ", not an object";
        auto version = doc.find("version");
        if (version == doc.end()) return "\"version\" is missing";
        if (*version != kFormatVersion) return "\"version\" is " + excerpt(*version) + ", this build reads 1";
        auto values = doc.find("values");
        if (values == doc.end() || !values->is_object()) return "\"values\" is missing or not an object";
        for (const auto& [key, entry] : values->items()) {
            if (key.size() > kMaxKeyBytes)
                return "a key is longer than " + std::to_string(kMaxKeyBytes) + " bytes: " + excerpt(key);
            // Called for its exceptions alone; the value is dropped, since the entry is stored as
            // it stands.
            decodeEntry(key, entry);
        }
        // out is first written here, after every check, so a refused file leaves it as it was. The
        // values are moved away before the erase, which ends the iterator's life; what remains in
        // doc is the extras.
        out.values = std::move(*values);
        doc.erase("values");
        doc.erase("version");
        out.extras = std::move(doc);
        return {};
    } catch (const json::exception& e) {
        return jsonErrorDetail(e.what());
    } catch (const FormatError& e) {
        return e.what();
    }
}

std::string encode(const Contents& contents) {
    std::string out = "{\n  \"version\": " + std::to_string(kFormatVersion) + ",\n";
    // The two names written by this function are skipped, so that extras cannot put them in twice.
    // Each extra line may end in a comma because "values" follows them all.
    if (contents.extras.is_object())
        for (const auto& [member, v] : contents.extras.items())
            if (member != "version" && member != "values") out += "  " + text(member) + ": " + text(v) + ",\n";
    out += "  \"values\": {";
    const char* sep = "\n";
    for (const auto& [key, entry] : contents.values.items()) {
        out += sep;
        out += "    " + text(key) + ": " + entryText(entry);
        sep = ",\n";
    }
    // With no entries the brace closes on the same line, as "values": {}. Otherwise the last entry
    // has no line end yet, so one is added first.
    out += contents.values.empty() ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

std::optional<Value> valueOf(const std::string& key, const json& entry) {
    try {
        return decodeEntry(key, entry);
    } catch (const std::exception&) {
        return std::nullopt;  // not what decode accepted: read as absent
    }
}

json entryFor(const Value& value, const json* stored) {
    const char* kind = kindName(value);
    // Another kind starts a fresh entry: adding "float" beside a stored "int" would give two
    // kinds, which kindOf refuses at the next read. With the same kind, storing 8 over {"int": 7,
    // "since": 3} gives {"int": 8, "since": 3}.
    if (!stored || !stored->is_object() || !stored->contains(kind)) return plainEntry(value);
    json out = *stored;
    out[kind] = encodedValue(value);
    return out;
}

bool sameEntry(const json& a, const json& b) {
    if (a != b) return false;
    if (!a.is_object()) return true;
    auto fa = a.find("float"), fb = b.find("float");
    // Just two floating-point numbers can differ by the sign of zero, so words such as "inf" and
    // whole numbers are settled by the comparison above. {"float": 0.0} and {"float": -0.0} get
    // past it and differ below.
    if (fa == a.end() || fb == b.end() || !fa->is_number_float() || !fb->is_number_float()) return true;
    return std::signbit(fa->get<double>()) == std::signbit(fb->get<double>());
}

// The inner braces form a pair that starts with a string, which the JSON library reads as an
// object with one member, not as an array.
json plainEntry(const Value& value) { return {{kindName(value), encodedValue(value)}}; }

}  // namespace engine::pref_file
